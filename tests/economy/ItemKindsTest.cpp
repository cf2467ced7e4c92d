// The item kinds as the object manager makes them from their templates, and what giving and using
// each one does.
#include <gtest/gtest.h>

#include <string>

#include "core/GAMEManager.h"
#include "core/TimeManager.h"
#include "economy/ItemType.h"
#include "economy/ItemWorld.h"
#include "economy/UIAdsSkip.h"
#include "economy/UIChest.h"
#include "economy/UILevelUpItem.h"
#include "economy/UIMoney.h"
#include "economy/UIPackage.h"
#include "economy/UIPotion.h"
#include "economy/UIScroll.h"
#include "runes/UIElement.h"
#include "services/AdsManagerBase.h"

namespace runehold::testing {
namespace {

// Makes items by type and id or through each kind's own Create, then gives or uses them and reads
// the effect from the player, the tower, a magic or a manager. Get and Use share one spent state
// on scrolls, level-up items and the ad skip: whichever comes first works and the other then
// returns false. Mana potions differ, as Get moves them into the player's stock, from which they
// are drunk one at a time. Most effects are checked as a change from a value read beforehand, so
// the game's starting amounts do not matter.
class Items : public ItemWorld {};

// ---- CreateItem

struct CreateCase {
    const char* name;
    ItemType type;
    const char* id;
    int count;
    const char* made;  // node name of the item, or nullptr for none
    // Kinds that do not carry the count as a stack leave this at 0: Gold puts its 500 into value,
    // and packages and the ad skip are single items. RedGem has its 25 in both places.
    int itemCount;
};
class CreateItem : public Items, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateItem, MakesTheKindOfItsTypeOrNothing) {
    const CreateCase c = GetParam();
    UIItem* item = objects().CreateItem(c.type, c.id, c.count);
    // Cases without an expected item end here, so the switch below may rely on a real one.
    if (!c.made) {
        EXPECT_EQ(item, nullptr);
        return;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name(), c.made);
    EXPECT_EQ(item->itemCount, c.itemCount);
    switch (c.type) {
        case ItemType::Chest:
            EXPECT_NE(dynamic_cast<UIChest*>(item), nullptr);
            break;
        case ItemType::Scroll:
            // ASSERT, because the static_cast on the next line is valid only if this check holds.
            ASSERT_NE(dynamic_cast<UIScroll*>(item), nullptr);
            // A scroll's id is the index of its magic written as text, so "1" must lead to the
            // magic with index 1. The std::string on the left makes this compare characters, not
            // pointers.
            EXPECT_EQ(std::to_string(static_cast<UIScroll*>(item)->magic()->index), c.id);
            break;
        case ItemType::Money:
            ASSERT_NE(dynamic_cast<UIMoney*>(item), nullptr);
            EXPECT_EQ(static_cast<UIMoney*>(item)->value().value, c.count);
            break;
        case ItemType::Package:
            EXPECT_NE(dynamic_cast<UIPackage*>(item), nullptr);
            break;
        case ItemType::Potion:
            EXPECT_NE(dynamic_cast<UIPotion*>(item), nullptr);
            break;
        case ItemType::AdsSkip:
            EXPECT_NE(dynamic_cast<UIAdsSkip*>(item), nullptr);
            break;
        case ItemType::Element:
            ASSERT_NE(dynamic_cast<UIElement*>(item), nullptr);
            // The expected kind comes from the same id mapping, so this also covers an id without
            // a kind, for which a plain "Element" node is made.
            EXPECT_EQ(static_cast<UIElement*>(item)->elemType, UIElement::TypeOfId(c.id));
            break;
        // Reached only if a type without a check of its own yields an item. Undefined, LevelUp and
        // Dungeon are expected to give nullptr and return earlier.
        default:
            ADD_FAILURE() << "no item expected";
    }
}

// An unknown id gives no item for chests, scrolls, money, packages and potions. Elements are the
// exception: MudElement still makes an item.
INSTANTIATE_TEST_SUITE_P(
    Types, CreateItem,
    ::testing::Values(CreateCase{"Chest", ItemType::Chest, "SolidChest", 2, "SolidChest", 2},
                      CreateCase{"UnknownChest", ItemType::Chest, "GoldenChest", 1, nullptr, 0},
                      CreateCase{"Scroll", ItemType::Scroll, "1", 3, "Magic1Scroll", 3},
                      CreateCase{"ScrollOfNoMagic", ItemType::Scroll, "99", 3, nullptr, 0},
                      CreateCase{"Gold", ItemType::Money, "Gold", 500, "Gold", 0},
                      CreateCase{"RedGem", ItemType::Money, "RedGem", 25, "RedGem", 25},
                      CreateCase{"UnknownMoney", ItemType::Money, "Ruby", 5, nullptr, 0},
                      CreateCase{"Package", ItemType::Package, "GemPackage", 1, "GemPackage", 0},
                      CreateCase{"UnknownPackage", ItemType::Package, "NoPackage", 1, nullptr, 0},
                      CreateCase{"Potion", ItemType::Potion, "TripleGoldPotion", 2, "TripleGoldPotion", 2},
                      CreateCase{"UnknownPotion", ItemType::Potion, "SleepPotion", 1, nullptr, 0},
                      CreateCase{"AdsSkip", ItemType::AdsSkip, "", 1, "AdsSkipItem", 0},
                      CreateCase{"Element", ItemType::Element, "IceElement", 2, "IceElement", 2},
                      CreateCase{"ElementOfNoKind", ItemType::Element, "MudElement", 1, "Element", 1},
                      CreateCase{"Undefined", ItemType::Undefined, "OldChest", 1, nullptr, 0},
                      CreateCase{"LevelUpNeedsAUnit", ItemType::LevelUp, "", 1, nullptr, 0},
                      CreateCase{"DungeonNeedsADungeon", ItemType::Dungeon, "0", 1, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- potions

struct PotionCase {
    const char* id;
    PotionType type;
};
class PotionGet : public Items, public ::testing::WithParamInterface<PotionCase> {};

TEST_P(PotionGet, AppliesTheEffectOfItsType) {
    const PotionCase c = GetParam();
    // The count of 4 tells the effects apart: ManaPotion adds those 4 to the stock, while
    // AutoTouchPotion adds 10 free autos.
    UIPotion* potion = UIPotion::Create(c.id, 4);
    ASSERT_NE(potion, nullptr);
    ASSERT_EQ(potion->potionType, c.type);
    const int mana = player().manaPotionCount();
    const int autos = player().freeAutoCount();
    // Both effects must be off at the start, or finding them on afterwards would prove nothing
    // about the potion.
    ASSERT_FALSE(player().tripleGold());
    ASSERT_FALSE(gm().timeMgr()->enableFullAccelTimer());

    EXPECT_TRUE(potion->Get());
    // All four effects are checked for each type, so a potion that also sets off another type's
    // effect fails.
    EXPECT_EQ(player().manaPotionCount(), mana + (c.type == PotionType::Mana ? 4 : 0));
    EXPECT_EQ(player().freeAutoCount(), autos + (c.type == PotionType::AutoTouch ? 10 : 0));
    EXPECT_EQ(player().tripleGold(), c.type == PotionType::TripleGold);
    EXPECT_EQ(gm().timeMgr()->enableFullAccelTimer(), c.type == PotionType::FullAccel);
}

INSTANTIATE_TEST_SUITE_P(Types, PotionGet,
                         ::testing::Values(PotionCase{"ManaPotion", PotionType::Mana},
                                           PotionCase{"FullAccelPotion", PotionType::FullAccel},
                                           PotionCase{"TripleGoldPotion", PotionType::TripleGold},
                                           PotionCase{"AutoTouchPotion", PotionType::AutoTouch}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST_F(Items, DrinkingAManaPotionFillsTheTowerAndStartsTheCooldown) {
    UITower& tower = *map()->towerUnit();
    UIPotion* bought = UIPotion::Create("ManaPotion", 2);
    ASSERT_TRUE(bought->Get());
    UIPotion& view = *map()->manaPotionView;
    // The view keeps an itemCount of its own, which has to be brought in line with the player's
    // stock before it is read.
    map()->RefreshPotionView();
    ASSERT_EQ(view.itemCount, 2);
    // Emptied so that a refill can be seen; a full tower would pass the check below without any
    // drink.
    tower.SetCurrManaPoint(BigInt(0.0));

    EXPECT_TRUE(view.Use());
    EXPECT_EQ(tower.currManaPoint(), tower.maxManaPoint());
    EXPECT_EQ(player().manaPotionCount(), 1);
    EXPECT_EQ(view.itemCount, 1);
    EXPECT_FLOAT_EQ(view.remainTime, view.cooltime);

    // Ends the cooldown by hand, so the second drink does not have to wait for game time to pass.
    view.remainTime = 0;
    EXPECT_TRUE(view.Use());
    EXPECT_EQ(player().manaPotionCount(), 0);
    EXPECT_FALSE(view.Use()) << "none left";
    EXPECT_EQ(player().manaPotionCount(), 0);
}

TEST_F(Items, DrinkingFromThePlayersOwnStockCountsOneDown) {
    ASSERT_TRUE(UIPotion::Create("ManaPotion", 3)->Get());
    // This is the stock item itself, not the map's view. Drinking from it must lower the same
    // count, from 3 to 2.
    UIPotion& stock = *player().manaPotion;
    EXPECT_TRUE(stock.Use());
    EXPECT_EQ(player().manaPotionCount(), 2);
}

// ---- packages

TEST_F(Items, APackageGivesItsItemsInOrder) {
    UIPackage* pack = UIPackage::Create("StarterPackage");
    ASSERT_NE(pack, nullptr);
    const double gold = player().gold().value;
    const int mana = player().manaPotionCount();
    // ASSERT, since the lines below index entries 0 to 2.
    ASSERT_EQ(pack->itemList().size(), 3u);
    EXPECT_NE(dynamic_cast<UIMoney*>(pack->itemList()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<UIPotion*>(pack->itemList()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<UIChest*>(pack->itemList()[2].get()), nullptr);

    EXPECT_TRUE(pack->Get());
    // The 5000 gold and 5 potions come from the package's template, so a change there has to be
    // repeated here.
    EXPECT_EQ(player().gold().value, gold + 5000);
    EXPECT_EQ(player().manaPotionCount(), mana + 5);
    ASSERT_EQ(player().chestList.size(), 1u);
    EXPECT_EQ(player().chestList[0]->name(), "NormalChest");

    // The Ref turns false once the item is destroyed, which lets the test ask about it after the
    // package is gone. Settle has to run first, because removed nodes go when the game steps.
    const platform::Ref<UIItem> potion = pack->itemList()[1];
    pack->Remove();
    Settle();
    EXPECT_FALSE(potion) << "its items go with it";
    // Once given, the chest belongs to the player's list and no longer goes down with the package.
    ASSERT_EQ(player().chestList.size(), 1u) << "but the chest it gave stays the player's";
    EXPECT_TRUE(player().chestList[0]);
}

TEST_F(Items, APackageIsUsedOnceAndStopsAtTheFirstItemThatFails) {
    UIPackage* pack = UIPackage::Create("GemPackage");
    ASSERT_NE(pack, nullptr);
    const double red = player().redGem().value;
    // Spending the second item in advance makes it fail inside the package. Use then gives the 200
    // red gems, stops at the blue ones and never reaches the Fire element.
    ASSERT_TRUE(pack->itemList()[1]->Use());  // the blue gems were taken already
    EXPECT_FALSE(pack->Use());
    EXPECT_EQ(player().redGem().value, red + 200) << "the items before the failure keep their effect";
    EXPECT_EQ(player().GetElementLevel(ElementType::Fire), 0) << "the items after it are not used";
    // A package that stopped halfway cannot be used again to fetch the rest, and what it already
    // gave is not taken back.
    EXPECT_FALSE(pack->Use()) << "once only";
}

// ---- scrolls, level-ups, ad skip

TEST_F(Items, AScrollTeachesOnceAndNamesItsMagic) {
    // at throws when the rank has no magic, so the test then fails here instead of reading past
    // the end.
    UISkill* magic = MagicsOf(SkillRank::Middle).at(0);
    const int held = magic->hasScroll();
    UIScroll* scroll = UIScroll::Create(magic, 3);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->ItemName(), magic->skillName());
    EXPECT_TRUE(scroll->Get());
    // Get has already spent the scroll, so Use returns false and the total rises by 3, not 6.
    EXPECT_FALSE(scroll->Use());
    EXPECT_EQ(magic->hasScroll(), held + 3);
}

TEST_F(Items, ALevelUpItemRaisesItsUnitOnce) {
    UITower& tower = *map()->towerUnit();
    const int level = tower.level();
    UILevelUpItem* item = UILevelUpItem::Create(&tower, 5);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ItemName(), tower.unitName() + " " + Text("LevelUp"));
    // The opposite order to the scroll test: here Use comes first and Get is refused, so the level
    // rises by 5 only once.
    EXPECT_TRUE(item->Use());
    EXPECT_FALSE(item->Get());
    EXPECT_EQ(tower.level(), level + 5);

    // Create accepts a missing unit and still returns an item. Its name then drops the unit part,
    // and Use returns false.
    UILevelUpItem* orphan = UILevelUpItem::Create(nullptr, 5);
    EXPECT_EQ(orphan->ItemName(), Text("LevelUp"));
    EXPECT_FALSE(orphan->Use()) << "no unit to raise";
}

TEST_F(Items, TheAdsSkipItemSkipsEveryAdOnce) {
    UIAdsSkip* item = UIAdsSkip::Create();
    ASSERT_NE(item, nullptr);
    // The flag must start off, or the check after Get would pass without the item doing anything.
    ASSERT_FALSE(gm().adsMgr()->allAdsSkip);
    EXPECT_TRUE(item->Get());
    EXPECT_TRUE(gm().adsMgr()->allAdsSkip);
    EXPECT_FALSE(item->Use());
}

}  // namespace
}  // namespace runehold::testing
