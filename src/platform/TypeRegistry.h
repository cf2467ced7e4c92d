/*
 * Maps type names to node factories and field parsers, and turns JSON values into typed C++
 * values. TypeRegistry::Register fills a TypeInfo and hands back a TypeBuilder, whose Field picks
 * a parser at compile time from the member's type. Running that parser checks the JSON and yields
 * a FieldValue, which holds a closure that sets the member on a node later. Plain data goes into
 * `apply`, node references into `resolve`, which needs the tree built first. Struct and enum
 * tables are static per C++ type, so all registries share them, and they must be filled before
 * such values are parsed.
 */
#pragma once
// Node types and their template fields. Every node type that templates may name registers here once:
//
//   registry.Register<UIUnit>("UIUnit", "UIMapObject")
//       .Field("maxHealth", &UIUnit::maxHealth)
//       .Field("attackSkill", &UIUnit::attackSkill);      // Ref<T> fields take a child path
//
// Field values are parsed and checked when a template file loads, so a bad file is refused with its
// path and JSON path before anything of it is used. Game value types plug in by specialising
// FieldTraits<T> (see BigInt); plain structs by registry.Struct<S>(...); enums by registry.Enum<E>(...).
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace platform {

using Json = nlohmann::ordered_json;

// Parses one JSON value into a T. On failure returns false and sets `error` (without the path).
template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
const char* JsonKindName(const Json& j);
bool ExpectNumber(const Json& j, std::string& error);

// Separates node references from plain data at compile time: a path can become a node only once
// there is a tree to search.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRefVector : std::false_type {};
template <class T, class A>
struct IsRefVector<std::vector<Ref<T>, A>> : std::true_type {};

// Plain structs registered with TypeRegistry::Struct.
template <class S>
struct StructFields {
    // `parse` is bound to one member of S and writes straight into the struct it is given.
    struct Entry {
        std::string name;
        std::function<bool(const Json&, S&, std::string&)> parse;
    };
    // One table per S for the whole program, whichever TypeRegistry object Struct was called on.
    static inline std::vector<Entry> fields;
    static inline std::string name;
    static inline bool registered = false;
};

// Filled by TypeRegistry::Enum, one table per E. Until then each string given for that enum is
// refused as unknown, while integers still parse.
template <class E>
struct EnumNames {
    static inline std::vector<std::pair<std::string, int>> entries;
};
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static bool Parse(const Json& j, bool& out, std::string& error) {
        // Numbers are not converted: 0 and 1 are refused.
        if (!j.is_boolean()) {
            error = std::string("expected a boolean, got ") + detail::JsonKindName(j);
            return false;
        }
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Parse(const Json& j, T& out, std::string& error) {
        if (!j.is_number_integer()) {
            // A float with a whole value passes, so 40.0 becomes 40. 40.5 differs from its
            // truncated value 40 and falls through to the error.
            if (j.is_number_float() &&
                j.get<double>() == static_cast<double>(static_cast<int64_t>(j.get<double>()))) {
                out = static_cast<T>(j.get<double>());
                return true;
            }
            error = std::string("expected an integer, got ") + detail::JsonKindName(j);
            return false;
        }
        auto v = j.get<int64_t>();
        // The upper bound is compared as unsigned, because the maximum of uint64_t would turn into
        // -1 as an int64_t; `v > 0` keeps negative values out of that cast. For uint8_t, 300 fails
        // against 255 and -1 fails against 0.
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
            error = "integer out of range";
            return false;
        }
        out = static_cast<T>(v);
        return true;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Parse(const Json& j, T& out, std::string& error) {
        // Integers pass as well, so a float field may be written as 2 instead of 2.0.
        if (!detail::ExpectNumber(j, error)) return false;
        out = static_cast<T>(j.get<double>());
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static bool Parse(const Json& j, std::string& out, std::string& error) {
        if (!j.is_string()) {
            error = std::string("expected a string, got ") + detail::JsonKindName(j);
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldTraits<Vec2> {
    static bool Parse(const Json& j, Vec2& out, std::string& error);
};
template <>
struct FieldTraits<Vec3> {
    static bool Parse(const Json& j, Vec3& out, std::string& error);
};
template <>
struct FieldTraits<Color> {
    static bool Parse(const Json& j, Color& out, std::string& error);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Parse(const Json& j, E& out, std::string& error) {
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<int64_t>());
            return true;
        }
        if (j.is_string()) {
            auto s = j.get<std::string>();
            // The match is exact, including case, and the first of two equal names wins.
            for (auto& [n, v] : detail::EnumNames<E>::entries)
                if (n == s) {
                    out = static_cast<E>(v);
                    return true;
                }
            error = "unknown value \"" + s + "\"";
            return false;
        }
        error = std::string("expected an enum name or integer, got ") + detail::JsonKindName(j);
        return false;
    }
};

// Vectors of Ref are left out, since their elements cannot be made from JSON alone;
// TypeBuilder::Field reads those as a list of path strings instead.
template <class T>
struct FieldTraits<std::vector<T>, std::enable_if_t<!detail::IsRef<T>::value>> {
    static bool Parse(const Json& j, std::vector<T>& out, std::string& error) {
        if (!j.is_array()) {
            error = std::string("expected an array, got ") + detail::JsonKindName(j);
            return false;
        }
        // The array replaces what `out` held rather than adding to it.
        out.clear();
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T v{};
            if (!FieldTraits<T>::Parse(j[i], v, error)) {
                // Each level puts its own index in front, so the text reads from the outside in:
                // [[1, 2], [3, "x"]] for a vector of Vec2 gives "/1: /1: expected a number, got a
                // string".
                error = "/" + std::to_string(i) + ": " + error;
                return false;
            }
            out.push_back(std::move(v));
        }
        return true;
    }
};

template <class T>
struct FieldTraits<std::map<std::string, T>> {
    static bool Parse(const Json& j, std::map<std::string, T>& out, std::string& error) {
        if (!j.is_object()) {
            error = std::string("expected an object, got ") + detail::JsonKindName(j);
            return false;
        }
        // Old entries are dropped first. The result is sorted by key, so the order of the keys in
        // the file is lost.
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            T v{};
            if (!FieldTraits<T>::Parse(it.value(), v, error)) {
                error = "/" + it.key() + ": " + error;
                return false;
            }
            out.emplace(it.key(), std::move(v));
        }
        return true;
    }
};

// Structs registered with TypeRegistry::Struct.
template <class S>
struct FieldTraits<
    S, std::enable_if_t<std::is_class_v<S> && !detail::IsVector<S>::value && !detail::IsRef<S>::value &&
                        !std::is_same_v<S, std::string> && !std::is_same_v<S, Vec2> &&
                        !std::is_same_v<S, Vec3> && !std::is_same_v<S, Color> &&
                        std::is_same_v<decltype(S::kTemplateStruct), const bool>>> {
    // A struct opts in by declaring a static const bool kTemplateStruct; its type is tested, not
    // its value. Fields absent from the JSON keep what `out` already held, so the struct's own
    // defaults stand.
    static bool Parse(const Json& j, S& out, std::string& error) {
        using F = detail::StructFields<S>;
        if (!j.is_object()) {
            error = std::string("expected an object, got ") + detail::JsonKindName(j);
            return false;
        }
        // Walks the JSON keys rather than the registered fields, so a misspelt key is an error
        // instead of being silently ignored.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (auto& f : F::fields) {
                if (f.name != it.key()) continue;
                known = true;
                // Writes directly into `out`, so a failure at a later key leaves earlier fields
                // changed. Callers have to discard `out` when this returns false, as
                // TypeBuilder::Field does with its local value.
                if (!f.parse(it.value(), out, error)) {
                    error = "/" + it.key() + ": " + error;
                    return false;
                }
                break;
            }
            if (!known) {
                error = "/" + it.key() + ": unknown field of " + F::name;
                return false;
            }
        }
        return true;
    }
};

// One parsed template field, ready to apply to a new node.
struct FieldValue {
    std::string name;
    // Carries the parsed value itself, so the JSON is not needed any more and the same FieldValue
    // can set many nodes.
    std::function<void(Node&)> apply;                // plain data
    // TypeBuilder::Field fills either this or `apply` and leaves the other empty. Test before
    // calling, as calling an empty std::function throws.
    std::function<void(Node&, Node& root)> resolve;  // node references, applied once the tree is built
    // Kept beside `resolve` because a path captured in the closure cannot be read back out of it
    // for checking.
    std::string refPath;                             // for node references: path from the template root
    std::vector<std::string> refPaths;
    // Names of other templates the field refers to (checked by TemplateLibrary::CheckTemplateNames).
    std::vector<std::string> templateNames;
};

struct FieldInfo {
    std::string name;
    // Touches no node: it checks the JSON and fills the FieldValue, or returns false with the
    // reason in the string.
    std::function<bool(const Json&, FieldValue&, std::string&)> parse;
};

struct TypeInfo {
    std::string name;
    // Points at another entry of the registry's map, and is null for a type registered without a
    // base.
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Node>()> factory;
    // Holds just the fields registered on this type; inherited ones are reached through FindField.
    // std::less<> allows lookup by string_view without building a string.
    std::map<std::string, FieldInfo, std::less<>> fields;
    const FieldInfo* FindField(std::string_view f) const;
    bool IsA(const TypeInfo* other) const;
};

class TypeRegistry;

// Holds references to the registry and to the type's entry in it, so it must not outlive the
// registry.
template <class T>
class TypeBuilder {
  public:
    TypeBuilder(TypeRegistry& reg, TypeInfo& info) : reg_(reg), info_(info) {}

    template <class C, class V>
    TypeBuilder& Field(std::string name, V C::*member) {
        // C can differ from T: for a member inherited from a base, &T::member has the base as its
        // class type.
        static_assert(std::is_base_of_v<C, T>, "field must belong to the registered type or a base");
        FieldInfo fi;
        fi.name = name;
        if constexpr (detail::IsRef<V>::value) {
            using Target = std::remove_reference_t<decltype(*std::declval<V>())>;
            // Checks the shape of the value and no more, as the node the path names does not exist
            // yet at load time.
            fi.parse = [member, name](const Json& j, FieldValue& out, std::string& error) {
                if (!j.is_string()) {
                    error = std::string("expected a child path (string), got ") + detail::JsonKindName(j);
                    return false;
                }
                out.name = name;
                out.refPath = j.get<std::string>();
                std::string path = out.refPath;
                out.resolve = [member, path](Node& n, Node& root) {
                    // The search starts at `root`, not at the node that owns the field, and an
                    // empty path means the root itself.
                    Node* target = path.empty() ? &root : root.Find(path);
                    // dynamic_cast yields null both for a path that finds nothing and for a node
                    // of another type, so the Ref is then made from null. The static_cast to T is
                    // unchecked: `n` must be a T or derived from it. The cast goes by way of T
                    // because C may be a base that does not itself derive from Node.
                    static_cast<C&>(static_cast<T&>(n)).*member = Ref<Target>(dynamic_cast<Target*>(target));
                };
                return true;
            };
        } else if constexpr (detail::IsRefVector<V>::value) {
            using Target = std::remove_reference_t<decltype(*std::declval<typename V::value_type>())>;
            fi.parse = [member, name](const Json& j, FieldValue& out, std::string& error) {
                std::vector<std::string> paths;
                if (!FieldTraits<std::vector<std::string>>::Parse(j, paths, error)) return false;
                out.name = name;
                out.refPaths = paths;
                out.resolve = [member, paths](Node& n, Node& root) {
                    V refs;
                    for (auto& p : paths) {
                        Node* target = p.empty() ? &root : root.Find(p);
                        // A path that finds nothing still adds a Ref made from null, so the list
                        // keeps the length and order of `paths`.
                        refs.push_back(Ref<Target>(dynamic_cast<Target*>(target)));
                    }
                    static_cast<C&>(static_cast<T&>(n)).*member = std::move(refs);
                };
                return true;
            };
        } else {
            fi.parse = [member, name](const Json& j, FieldValue& out, std::string& error) {
                // Value-initialised, so struct fields the JSON leaves out have their defaults
                // before parsing starts.
                V value{};
                if (!FieldTraits<V>::Parse(j, value, error)) return false;
                out.name = name;
                // The closure owns the value and assigns a copy of it, so setting one node leaves
                // the value intact for the next.
                out.apply = [member, value = std::move(value)](Node& n) {
                    static_cast<C&>(static_cast<T&>(n)).*member = value;
                };
                return true;
            };
        }
        // Registering a name again on the same type replaces the earlier parser. std::move is just
        // a cast here, so fi.name is still intact when it serves as the key.
        info_.fields[fi.name] = std::move(fi);
        return *this;
    }

    // A field with its own parser, for values the plain kinds do not cover (the parser fills the
    // FieldValue; node paths it puts in refPaths are checked like any reference).
    TypeBuilder& CustomField(FieldInfo fi) {
        // The key is fi.name, so the caller must have set it. An existing field of that name is
        // replaced.
        info_.fields[fi.name] = std::move(fi);
        return *this;
    }

  private:
    TypeRegistry& reg_;
    TypeInfo& info_;
};

// Has no state of its own; Field appends to the static table of S.
template <class S>
class StructBuilder {
  public:
    template <class V>
    StructBuilder& Field(std::string name, V S::*member) {
        // Adds without looking for an equal name. The parser stops at its first match, so a
        // repeated name keeps its first member, unlike in TypeBuilder, where the last registration
        // wins.
        detail::StructFields<S>::fields.push_back({name, [member](const Json& j, S& s, std::string& error) {
                                                       return FieldTraits<V>::Parse(j, s.*member, error);
                                                   }});
        return *this;
    }
};

class TypeRegistry {
  public:
    // The process-wide registry (node types are facts of the program, not of one engine).
    static TypeRegistry& Global();

    // Registers (or re-registers) node type T under `name`, inheriting the fields of `baseName`.
    // A base that is not registered yet is a programming error (bases register first): it throws
    // std::logic_error rather than silently losing the base's fields.
    template <class T>
    TypeBuilder<T> Register(std::string name, std::string_view baseName = "") {
        // Looked up before the entry for `name` is made, so a refused registration leaves the
        // registry as it was.
        const TypeInfo* base = baseName.empty() ? nullptr : Find(baseName);
        if (!baseName.empty() && !base)
            throw std::logic_error("node type \"" + name + "\" names base \"" + std::string(baseName) +
                                   "\", which is not registered yet");
        // Registering a name again reuses its entry, so the `base` pointers of derived types stay
        // valid. Fields registered earlier stay in it unless they are registered again.
        TypeInfo& info = types_[name];
        info.name = name;
        info.base = base;
        // T must derive from Node and have a default constructor.
        info.factory = [] { return std::unique_ptr<Node>(new T()); };
        return TypeBuilder<T>(*this, info);
    }

    template <class S>
    StructBuilder<S> Struct(std::string name) {
        detail::StructFields<S>::name = std::move(name);
        detail::StructFields<S>::registered = true;
        // Emptied so that registering S a second time does not append its fields after the old
        // ones.
        detail::StructFields<S>::fields.clear();
        return {};
    }

    template <class E>
    void Enum(std::vector<std::pair<std::string, int>> names) {
        // Replaces the whole table, so one call has to list all the names of E.
        detail::EnumNames<E>::entries = std::move(names);
    }

    const TypeInfo* Find(std::string_view name) const;
    std::unique_ptr<Node> Create(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

  private:
    // std::map leaves entries in place as others are added, which the `base` pointers, the results
    // of Find and the reference in TypeBuilder rely on.
    std::map<std::string, TypeInfo, std::less<>> types_;
};

}  // namespace platform
