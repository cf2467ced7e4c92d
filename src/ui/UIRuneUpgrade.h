#pragma once
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "ui/UIBase.h"

namespace runehold {

class UICustomButton;
class UIExpectedRune;
class UIRune;
class UIRuneMenu;
class UIRuneSlot;

// Promotion and transcendence: the rune at its last level, a material of the same rank at its last
// level chosen from the inventory, the rune to come and the price in green gems.
class UIRuneUpgrade : public UIWindow {
  public:
    // ---- template data
    platform::Ref<UIRuneMenu> runeMenu;
    platform::Ref<platform::Text> selectedRuneName, materialRuneName, costText;
    platform::Ref<UIRuneSlot> selectedRune, materialRune;  // view slots
    platform::Ref<platform::Widget> resultView;
    platform::Ref<UICustomButton> upgradeBtn;

    // ---- state
    platform::Ref<UIRuneSlot> runeSlot, materialSlot;
    platform::Ref<UIRune> rune, material;
    platform::Ref<UIExpectedRune> resultRune;

    void SetRuneSlot(UIRuneSlot* slot);
    // False (and nothing changes) for a material the rune cannot take.
    bool SetMaterialSlot(UIRuneSlot* slot);
    void SetRune(UIRune* r);
    void SetMaterial(UIRune* m);
    void RefreshButton();
    void Refresh();
    void Upgrade();

  protected:
    void OnClose() override;

  private:
    void ClearResult();
};

}  // namespace runehold
