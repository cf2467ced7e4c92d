/*
 * Turns JSON arrays and hex strings into vectors and colours, and answers questions about
 * registered types by walking the chain of base types. The parsers report failure by returning
 * false with text in `error`, naming at most the array index, since the container parsers that
 * call them put their own key or index in front. Lookups give pointers into the registry's own
 * storage, or null when nothing matches.
 */
#include "platform/TypeRegistry.h"

namespace platform {

namespace detail {
// Both integer kinds read as "an integer" and floats as "a number", so 2.5 given to an integer
// field ends as "expected an integer, got a number".
const char* JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

bool ExpectNumber(const Json& j, std::string& error) {
    if (j.is_number()) return true;
    error = std::string("expected a number, got ") + JsonKindName(j);
    return false;
}

namespace {
// Writes just the elements present, so what the caller put in `out` stands for a missing tail;
// `out` needs room for maxCount floats. A bad element leaves the earlier ones written, which is
// why callers pass a local array and copy it out on success.
bool ParseFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& error) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        error = "expected an array of " + std::to_string(minCount) +
                (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " +
                JsonKindName(j);
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            error = "/" + std::to_string(i) + ": expected a number, got " + JsonKindName(j[i]);
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace
}  // namespace detail

bool FieldTraits<Vec2>::Parse(const Json& j, Vec2& out, std::string& error) {
    float v[2] = {0, 0};
    if (!detail::ParseFloats(j, v, 2, 2, error)) return false;
    out = {v[0], v[1]};
    return true;
}

bool FieldTraits<Vec3>::Parse(const Json& j, Vec3& out, std::string& error) {
    float v[3] = {0, 0, 0};
    // Two numbers are enough: [3, 4] becomes (3, 4, 0), as z keeps its starting 0.
    if (!detail::ParseFloats(j, v, 2, 3, error)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldTraits<Color>::Parse(const Json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        auto s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // Two hex digits scaled to 0..1: "#ff8000" gives 255, 128 and 0, so about (1, 0.5, 0).
            // The digit check above keeps stoi from throwing.
            auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
            out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            return true;
        }
        error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"";
        return false;
    }
    // Alpha starts at 1, so three numbers give an opaque colour.
    float v[4] = {1, 1, 1, 1};
    if (!detail::ParseFloats(j, v, 3, 4, error)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// The nearest type wins: a field registered again on a derived type hides the base's.
const FieldInfo* TypeInfo::FindField(std::string_view f) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->fields.find(f);
        if (it != t->fields.end()) return &it->second;
    }
    return nullptr;
}

// Compares addresses, so both types must come from the same registry. A type counts as its own
// kind.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

// Built on the first call, so registrations made during static initialisation find it ready.
TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::unique_ptr<Node> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    if (!info) return nullptr;
    auto node = info->factory();
    // The factory just runs the constructor, so the registered name has to be set here.
    node->SetTypeName(info->name);
    return node;
}

}  // namespace platform
