/*
 * Turns the "buttons" and "texts" objects of a layout into click or toggle listeners and into text
 * keys. Both work in two steps: parse reads the JSON, refuses bad input and reports the node
 * paths, then resolve runs with real nodes and finds those paths from the root. Buttons also need
 * the shared operation table, which the registration functions must have filled before parsing
 * starts.
 */
#include "ui/WindowBindings.h"

#include "core/GAMEManager.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/UICustomToggle.h"

namespace runehold {

WindowOperations& WindowOperations::Global() {
    static WindowOperations ops;
    return ops;
}

// Walks from the type itself towards its bases and stops at the first hit, so an operation on a
// derived type hides one of the same name on a base. A null type gives null.
const WindowOperations::Operation* WindowOperations::Find(const platform::TypeInfo* type,
                                                          std::string_view name) const {
    for (const platform::TypeInfo* t = type; t; t = t->base) {
        auto it = ops_.find(t->name);
        // A type without operations of its own is skipped, not taken as the end, since a base may
        // still have the name.
        if (it == ops_.end()) continue;
        auto op = it->second.find(name);
        if (op != it->second.end()) return &op->second;
    }
    return nullptr;
}

std::vector<std::string> WindowOperations::Names(const platform::TypeInfo* type) const {
    std::vector<std::string> names;
    for (const platform::TypeInfo* t = type; t; t = t->base) {
        auto it = ops_.find(t->name);
        if (it == ops_.end()) continue;
        for (auto& [n, op] : it->second) names.push_back(n);
    }
    return names;
}

namespace {

// "/" and "~" in an object key, escaped the way the loader writes JSON paths.
std::string BindingPathKey(const std::string& key) {
    // A single pass over the characters keeps an inserted "~" from being escaped again: "a/b~c"
    // gives "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Stops at the first bad entry. Pairs read before it stay in out, so callers give up the whole
// list on failure.
bool ReadBindingPaths(const platform::Json& j, std::vector<std::pair<std::string, std::string>>& out,
                 std::string& error) {
    if (!j.is_object()) {
        error = std::string("expected an object of node paths, got ") + platform::detail::JsonKindName(j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) {
            error = "/" + BindingPathKey(it.key()) + ": expected a string, got " +
                    platform::detail::JsonKindName(it.value());
            return false;
        }
        if (it.key().empty()) {
            error = "/: expected a node path";
            return false;
        }
        out.emplace_back(it.key(), it.value().get<std::string>());
    }
    return true;
}

}  // namespace

platform::FieldInfo ButtonBindingsField(const std::string& type) {
    platform::FieldInfo fi;
    fi.name = "buttons";
    fi.parse = [type](const platform::Json& j, platform::FieldValue& out, std::string& error) {
        std::vector<std::pair<std::string, std::string>> bindings;
        if (!ReadBindingPaths(j, bindings, error)) return false;
        // Looked up at parse time because the type is still being registered when the field is
        // made. The type must be in the global registry: with a null info each operation is
        // refused.
        const platform::TypeInfo* info = platform::TypeRegistry::Global().Find(type);
        std::vector<const WindowOperations::Operation*> ops;
        for (auto& [path, op] : bindings) {
            const WindowOperations::Operation* found = WindowOperations::Global().Find(info, op);
            if (!found) {
                std::string known;
                for (auto& n : WindowOperations::Global().Names(info)) known += (known.empty() ? "" : ", ") + n;
                error = "/" + BindingPathKey(path) + ": " + type + " has no operation \"" + op + "\"" +
                        (known.empty() ? "" : " (it has " + known + ")");
                return false;
            }
            // The pointer stays valid because std::map does not move its entries and the table
            // offers no removal. ops[i] belongs to bindings[i], so both lists must grow together.
            ops.push_back(found);
            out.refPaths.push_back(path);
        }
        out.name = "buttons";
        out.resolve = [bindings, ops](platform::Node& n, platform::Node& root) {
            for (size_t i = 0; i < bindings.size(); ++i) {
                platform::Node* target = root.Find(bindings[i].first);
                platform::Node* window = &n;
                const WindowOperations::Operation* op = ops[i];
                // The toggle is tried first, and just for an operation that takes a state; a
                // toggle naming a click operation goes on to the button test.
                if (auto* toggle = dynamic_cast<UICustomToggle*>(target); toggle && op->toggle) {
                    toggle->onToggle.AddListener(window, [window, op](bool on) { op->toggle(*window, on); });
                } else if (auto* button = dynamic_cast<platform::Button*>(target); button && op->click) {
                    button->onClick.AddListener(window, [window, op] { op->click(*window); });
                }
            }
        };
        return true;
    };
    return fi;
}

platform::FieldInfo TextKeysField() {
    platform::FieldInfo fi;
    fi.name = "texts";
    fi.parse = [](const platform::Json& j, platform::FieldValue& out, std::string& error) {
        std::vector<std::pair<std::string, std::string>> keys;
        if (!ReadBindingPaths(j, keys, error)) return false;
        for (auto& [path, key] : keys) out.refPaths.push_back(path);
        out.name = "texts";
        out.resolve = [keys](platform::Node& n, platform::Node& root) {
            auto* holder = dynamic_cast<UIBase*>(&n);
            if (!holder) return;
            // Cleared first so that resolving again replaces the keys instead of adding them
            // twice.
            holder->textKeys.clear();
            for (auto& [path, key] : keys) holder->textKeys.push_back({root.Find(path), key});
        };
        return true;
    };
    return fi;
}

}  // namespace runehold
