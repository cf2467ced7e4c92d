#pragma once
#include <string>

#include "platform/Node.h"

namespace runehold {

// Base of everything the player can receive: made from a template, shown in a slot or a reward
// view, then given to the player (Get) or used (Use).
class UIItem : public platform::Node {
  public:
    // ---- template data
    std::string itemName;  // localisation key of the name
    int itemCount = 0;
    bool showCount = true;

    bool isUsed = false;

    // The localised name.
    virtual std::string ItemName() const;
    // Moves the item under `parent` (when given) and shows it.
    virtual void Show(platform::Node* parent);
    virtual void Hide() {}
    virtual bool Get() { return false; }
    // Once only: false when already used.
    virtual bool Use();
    virtual void Remove() {}
};

}  // namespace runehold
