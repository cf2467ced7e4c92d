#pragma once
#include <string_view>

#include "economy/UIItem.h"
#include "magic/ElementType.h"

namespace runehold {

// Collected elements of one kind; itemCount is how many. Taking them raises the player's element.
class UIElement : public UIItem {
  public:
    // ---- template data
    ElementType elemType = ElementType::None;

    // "FireElement", "IceElement", "NatureElement" or "PhysicsElement" from the object manager's
    // element templates; any other id makes a None element. Null without a template.
    static UIElement* Create(std::string_view itemId, int count);
    // A kind chosen uniformly among Fire .. Physics.
    static UIElement* CreateRandom(int count);
    // The element kind of an item id (None for any other id).
    static ElementType TypeOfId(std::string_view itemId);

    void Hide() override { SetActive(false); }
    // Once only: adds itemCount elements of its kind to the player.
    bool Get() override;
    bool Use() override { return Get(); }
    void Remove() override { Destroy(); }
};

}  // namespace runehold
