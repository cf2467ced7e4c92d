#pragma once
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "ui/UIBase.h"

namespace runehold {

class UICustomButton;
class UIRune;
class UIRuneMenu;
class UIRuneSlot;

// One rune's window: its buff with the range it could have rolled, the slot bonus it would get,
// the level-up or the way to promotion or transcendence, and equip or unequip with the day's cost.
class UIRuneInfo : public UIWindow {
  public:
    // ---- template data
    platform::Ref<platform::Text> runeName, runeDesc, equipBuffDesc, promoteText, runeUpCost, unequipCost;
    platform::Ref<UIRuneSlot> runeSlot;  // shows the rune
    platform::Ref<UICustomButton> runeUpBtn, promoteBtn, equipBtn, unequipBtn;
    platform::Ref<UIRuneMenu> runeMenu;

    // ---- state
    platform::Ref<UIRuneSlot> selectRuneSlot;
    platform::Ref<UIRune> rune;
    bool unequipFree = false;

    void SetSelectRuneSlot(UIRuneSlot* slot);
    void SetRune(UIRune* r);
    void Refresh();
    // The level-up button, or at the last level the way to the upgrade window.
    void UpgradeRune();
    // Equip: chooses the rune for equipping. Unequip: asks, then pays and unequips.
    void ToggleToEquip();
    void UseUnequipCost();
    void UnequipComplete();

  protected:
    void OnClose() override;
};

}  // namespace runehold
