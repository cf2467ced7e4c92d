#pragma once
#include <string_view>

#include "economy/ItemType.h"
#include "economy/UIItem.h"
#include "platform/Ref.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

namespace runehold {

// A stack of potions of one kind. Taking one applies its kind's effect (mana potions join the
// player's stock); drinking a mana potion fills the tower's mana and starts the cooldown.
class UIPotion : public UIItem {
  public:
    // ---- template data
    PotionType potionType = PotionType::Mana;
    float cooltime = 0;  // seconds between two potions
    // Displays; any may be missing.
    platform::Ref<platform::Text> countText, cooltimeText;
    platform::Ref<platform::Slider> cooltimeBar;

    float remainTime = 0;  // cooldown left

    // The potion template of that name with `count` potions; null without one.
    static UIPotion* Create(std::string_view potionId, int count);

    // A mana potion shows the player's stock; the bar shows the cooldown left while potions remain.
    void Show(platform::Node* parent) override;
    void Hide() override { SetActive(false); }
    // Mana: joins the stock. FullAccel: triple speed becomes available. TripleGold: triple gold on.
    // AutoTouch: 10 more free auto-touch uses.
    bool Get() override;
    // Drinks one (false with none left); a mana potion fills the tower's mana.
    bool Use() override;
    void Remove() override { Destroy(); }

    // Extra free auto-touch uses an AutoTouch potion gives.
    static constexpr int kAutoTouchUses = 10;
};

}  // namespace runehold
