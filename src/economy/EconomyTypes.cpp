/*
 * Describes the item and wallet types to the type registry, so that templates can refer to them by
 * name. The four enums are given as pairs of name and number, then the node types with the name of
 * their base and the fields a template may set. Each field name is tied to a member pointer, so
 * renaming a member means changing its line here, while the quoted name must keep matching the
 * templates.
 */
#include "core/GameTypes.h"
#include "economy/ItemType.h"
#include "economy/MoneyType.h"
#include "economy/RewardType.h"
#include "economy/UIChest.h"
#include "economy/UIItem.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "economy/UIPotion.h"
#include "magic/UIBuff.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterEconomyTypes(platform::TypeRegistry& registry) {
    registry.Enum<MoneyType>({{"Undefined", 0}, {"Gold", 1}, {"RedGem", 2}, {"BlueGem", 3}, {"GreenGem", 4}});
    // These numbers do not line up with MoneyType: Gold is 0 here and 1 there, BlueGem 7 here and
    // 3 there, so one cannot be cast to the other.
    registry.Enum<RewardType>({{"Gold", 0},
                               {"Scroll", 1},
                               {"TowerLevel", 2},
                               {"WizardLevel", 3},
                               {"ApprenticeLevel", 4},
                               {"RedGem", 5},
                               {"GreenGem", 6},
                               {"BlueGem", 7},
                               {"Chest", 8},
                               {"Piggy", 9}});
    registry.Enum<ItemType>({{"Undefined", 0},
                             {"Chest", 1},
                             {"Scroll", 2},
                             {"Money", 3},
                             {"Rune", 4},
                             {"Dungeon", 5},
                             {"LevelUp", 6},
                             {"Package", 7},
                             {"Potion", 8},
                             {"Skin", 9},
                             {"AdsSkip", 10},
                             {"Element", 11}});
    // Zero is a real potion here, Mana, unlike the Undefined of MoneyType and ItemType.
    registry.Enum<PotionType>({{"Mana", 0}, {"FullAccel", 1}, {"TripleGold", 2}, {"AutoTouch", 3}});

    registry.Register<UIItem>("UIItem", "Node")
        .Field("itemName", &UIItem::itemName)
        .Field("itemCount", &UIItem::itemCount)
        .Field("showCount", &UIItem::showCount);
    // Adds no fields of its own, only the type name and its base.
    registry.Register<UIMoney>("UIMoney", "UIItem");
    registry.Register<UIChest>("UIChest", "UIItem");
    registry.Register<UIPotion>("UIPotion", "UIItem")
        .Field("potionType", &UIPotion::potionType)
        .Field("cooltime", &UIPotion::cooltime);
    registry.Register<UIPlayer>("UIPlayer", "Node")
        .Field("manaPotion", &UIPlayer::manaPotion)
        .Field("goldBuff", &UIPlayer::goldBuff)
        .Field("goldDisplay", &UIPlayer::goldDisplay)
        .Field("redGemDisplay", &UIPlayer::redGemDisplay)
        .Field("blueGemDisplay", &UIPlayer::blueGemDisplay)
        .Field("greenGemDisplay", &UIPlayer::greenGemDisplay);
}

}  // namespace runehold
