#pragma once
#include "economy/ItemType.h"
#include "economy/UIItem.h"

namespace runehold {

// A stack of potions of one kind. What giving and drinking one does comes with the item kinds.
class UIPotion : public UIItem {
  public:
    // ---- template data
    PotionType potionType = PotionType::Mana;
    float cooltime = 0;  // seconds between two potions

    float remainTime = 0;  // cooldown left
};

}  // namespace runehold
