/*
 * Tells the type registry which names templates may use for the economy enums and nodes.
 * RegisterEconomyTypes first maps enum names to numbers, then registers node classes with the name
 * of their base and ties field names to C++ members. Order matters, because UIItem has to be
 * registered before the classes that name it as their base. Nothing is created or kept here; the
 * registry passed in is what changes.
 */
#include "battle/UIGaugeBar.h"
#include "game/GameTypes.h"
#include "economy/ItemType.h"
#include "economy/MoneyType.h"
#include "economy/RewardType.h"
#include "economy/UIAdsSkip.h"
#include "economy/UIChest.h"
#include "economy/UIItem.h"
#include "economy/UIItemSlot.h"
#include "economy/UILevelUpItem.h"
#include "economy/UIMoney.h"
#include "economy/UIPackage.h"
#include "economy/UIPlayer.h"
#include "economy/UIPotion.h"
#include "economy/UIRewardView.h"
#include "economy/UIScroll.h"
#include "economy/UIStageRewardPopup.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "runes/UIElement.h"
#include "runes/UIElementView.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterEconomyTypes(platform::TypeRegistry& registry) {
    // The numbers are written out rather than taken from the C++ enumerators, so a change to an
    // enum must be repeated in its table here. Zero is Undefined for MoneyType and ItemType, but a
    // real choice for RewardType (Gold) and PotionType (Mana).
    registry.Enum<MoneyType>({{"Undefined", 0}, {"Gold", 1}, {"RedGem", 2}, {"BlueGem", 3}, {"GreenGem", 4}});
    // No fixed offset converts a MoneyType into a RewardType: RedGem goes from 2 to 5, but BlueGem
    // from 3 to 7 and GreenGem from 4 to 6, so blue and green swap their order.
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
    // Shares names with RewardType but not numbers: Chest is 1 here and 8 there, Scroll is 2 here
    // and 1 there. A plain cast between the two would pick the wrong entry.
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
    registry.Enum<PotionType>({{"Mana", 0}, {"FullAccel", 1}, {"TripleGold", 2}, {"AutoTouch", 3}});

    // This call must stay ahead of the classes below that pass "UIItem" as their second argument.
    // The quoted field names are separate from the member pointers, so a renamed member can keep
    // its old string and existing templates still match.
    registry.Register<UIItem>("UIItem", "Node")
        .Field("itemName", &UIItem::itemName)
        .Field("itemCount", &UIItem::itemCount)
        .Field("showCount", &UIItem::showCount);
    // Exposes no fields of its own, like UILevelUpItem and UIAdsSkip; registering it still makes
    // the class name usable in templates.
    registry.Register<UIMoney>("UIMoney", "UIItem");
    registry.Register<UIChest>("UIChest", "UIItem")
        .Field("minRedGem", &UIChest::minRedGem)
        .Field("maxRedGem", &UIChest::maxRedGem)
        .Field("scrollKind", &UIChest::scrollKind)
        .Field("scrollCount", &UIChest::scrollCount);
    registry.Register<UIPotion>("UIPotion", "UIItem")
        .Field("potionType", &UIPotion::potionType)
        .Field("cooltime", &UIPotion::cooltime)
        .Field("countText", &UIPotion::countText)
        .Field("cooltimeText", &UIPotion::cooltimeText)
        .Field("cooltimeBar", &UIPotion::cooltimeBar);
    registry.Register<UIPackage>("UIPackage", "UIItem")
        .Field("itemTypes", &UIPackage::itemTypes)
        .Field("itemIds", &UIPackage::itemIds)
        .Field("itemCounts", &UIPackage::itemCounts);
    registry.Register<UIScroll>("UIScroll", "UIItem")
        .Field("scrollImg", &UIScroll::scrollImg)
        .Field("countText", &UIScroll::countText)
        .Field("newIcon", &UIScroll::newIcon);
    registry.Register<UILevelUpItem>("UILevelUpItem", "UIItem");
    registry.Register<UIAdsSkip>("UIAdsSkip", "UIItem");
    // Based on Node, not UIItem, so itemNameText and itemCountText are fields of the slot itself
    // and unrelated to itemName and itemCount above.
    registry.Register<UIItemSlot>("UIItemSlot", "Node")
        .Field("itemNameText", &UIItemSlot::itemNameText)
        .Field("itemCountText", &UIItemSlot::itemCountText);
    registry.Register<UIRewardView>("UIRewardView", "Node").Field("itemSlots", &UIRewardView::itemSlots);
    registry.Register<UIStageRewardPopup>("UIStageRewardPopup", "Node")
        .Field("stageNoText", &UIStageRewardPopup::stageNoText)
        .Field("stageProgress", &UIStageRewardPopup::stageProgress)
        .Field("rewards", &UIStageRewardPopup::rewards)
        .Field("disableLayers", &UIStageRewardPopup::disableLayers)
        .Field("getLayers", &UIStageRewardPopup::getLayers)
        .Field("getBtn", &UIStageRewardPopup::getBtn);
    // The element item and view belong with the runes but need the item base registered first.
    registry.Register<UIElement>("UIElement", "UIItem").Field("elemType", &UIElement::elemType);
    registry.Register<UIElementView>("UIElementView", "Node")
        .Field("newIcon", &UIElementView::newIcon)
        .Field("elemBtn", &UIElementView::elemBtn)
        .Field("elements", &UIElementView::elements)
        .Field("elemSlots", &UIElementView::elemSlots)
        .Field("elemNames", &UIElementView::elemNames)
        .Field("elemLevels", &UIElementView::elemLevels)
        .Field("elemCounts", &UIElementView::elemCounts)
        .Field("elemBonuses", &UIElementView::elemBonuses)
        .Field("totalBonus", &UIElementView::totalBonus);
    registry.Register<UIPlayer>("UIPlayer", "Node")
        .Field("manaPotion", &UIPlayer::manaPotion)
        .Field("goldBuff", &UIPlayer::goldBuff)
        .Field("goldDisplay", &UIPlayer::goldDisplay)
        .Field("redGemDisplay", &UIPlayer::redGemDisplay)
        .Field("blueGemDisplay", &UIPlayer::blueGemDisplay)
        .Field("greenGemDisplay", &UIPlayer::greenGemDisplay);
}

}  // namespace runehold
