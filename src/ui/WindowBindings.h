#pragma once
// What window layouts name besides their widgets: the operations their buttons run and the
// localisation keys of their texts.
//
//   "fields": {
//     "buttons": { "SettingMenu/Panel/Close": "Close", "SettingMenu/Panel/Bgm": "ToggleBgm" },
//     "texts":   { "SettingMenu/Panel/Title": "Setting" }
//   }
//
// Paths are node paths from the template's top node, checked at load like every reference; an
// operation the window type does not have is refused at load with the JSON path. A button path
// runs the operation on click; a toggle (UICustomToggle) path may name an operation that takes the
// toggle's state instead.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Node.h"
#include "platform/TypeRegistry.h"
#include "ui/UIBase.h"

namespace runehold {

class WindowOperations {
  public:
    struct Operation {
        std::function<void(platform::Node&)> click;
        std::function<void(platform::Node&, bool)> toggle;
    };

    static WindowOperations& Global();

    template <class W>
    void Add(const std::string& type, const std::string& name, void (W::*fn)()) {
        ops_[type][name].click = [fn](platform::Node& n) {
            if (auto* w = dynamic_cast<W*>(&n)) (w->*fn)();
        };
    }
    template <class W>
    void Add(const std::string& type, const std::string& name, void (W::*fn)(bool)) {
        ops_[type][name].toggle = [fn](platform::Node& n, bool on) {
            if (auto* w = dynamic_cast<W*>(&n)) (w->*fn)(on);
        };
    }

    // The operation of a type or of its registered bases; null when none has it.
    const Operation* Find(const platform::TypeInfo* type, std::string_view name) const;
    // The operations a type offers, for error messages.
    std::vector<std::string> Names(const platform::TypeInfo* type) const;

  private:
    std::map<std::string, std::map<std::string, Operation, std::less<>>, std::less<>> ops_;
};


// The "buttons" field of a window type `type` (registered under that name).
platform::FieldInfo ButtonBindingsField(const std::string& type);
// A list of template names (an empty entry names none), each checked once the templates have loaded.
template <class T>
platform::FieldInfo TemplateNamesField(const std::string& name, std::vector<std::string> T::*member) {
    platform::FieldInfo fi;
    fi.name = name;
    fi.parse = [name, member](const platform::Json& j, platform::FieldValue& out, std::string& error) {
        std::vector<std::string> names;
        if (!platform::FieldTraits<std::vector<std::string>>::Parse(j, names, error)) return false;
        out.name = name;
        out.templateNames = names;
        out.apply = [member, names](platform::Node& n) {
            if (auto* t = dynamic_cast<T*>(&n)) t->*member = names;
        };
        return true;
    };
    return fi;
}

// The "texts" field: text widget path -> localisation key, shown by ApplyTextKeys.
platform::FieldInfo TextKeysField();


}  // namespace runehold
