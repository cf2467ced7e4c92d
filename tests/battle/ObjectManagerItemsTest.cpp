// The object manager's factories for the item kinds that exist: chests, money and potions.
#include <gtest/gtest.h>

#include "battle/MapObjectTestWorld.h"
#include "economy/UIChest.h"
#include "economy/UIMoney.h"
#include "economy/UIPotion.h"

namespace runehold::testing {
namespace {

// The item name of NormalChest differs from its template name, so a test can tell the two apart.
// NotAChest is a plain node, there to be refused.
constexpr const char* kItemTemplates = R"({
  "OldChest": { "type": "UIChest" },
  "NormalChest": { "type": "UIChest", "fields": { "itemName": "NormalChestName" } },
  "MoneyItem": { "type": "UIMoney" },
  "ManaPotion": { "type": "UIPotion", "fields": { "potionType": "Mana", "cooltime": 30 } },
  "NotAChest": { "type": "Node" }
})";

class ItemFactories : public ::testing::Test {
  protected:
    // The world is complete before this body runs. The order of prefChest matters: its positions
    // are the indices CreateChest takes, so 0 means OldChest and 3 is just past the end.
    ItemFactories() {
        w.engine.templates().LoadText(kItemTemplates, "items.json");
        w.objects->prefChest = {"OldChest", "NormalChest", "NotAChest"};
        w.objects->prefMoney = "MoneyItem";
        w.objects->prefPotions = {"ManaPotion"};
    }
    // GoogleTest builds a new fixture for each test, so changes to the template lists don't carry
    // over.
    MapWorld w{false};
};

TEST_F(ItemFactories, ChestsByNameAndByIndexCarryTheirCount) {
    UIChest* byName = w.objects->CreateChest("NormalChest", 3);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->name(), "NormalChest");
    EXPECT_EQ(byName->itemCount, 3);
    EXPECT_EQ(byName->itemName, "NormalChestName");

    UIChest* byIndex = w.objects->CreateChest(0, 2);
    ASSERT_NE(byIndex, nullptr);
    EXPECT_EQ(byIndex->name(), "OldChest");
    EXPECT_EQ(byIndex->itemCount, 2);
}

TEST_F(ItemFactories, UnknownNamesIndicesAndKindsGiveNothing) {
    const size_t before = w.engine.liveNodeCount();
    EXPECT_EQ(w.objects->CreateChest("ShinyChest", 1), nullptr) << "not among the chest templates";
    EXPECT_EQ(w.objects->CreateChest("", 1), nullptr);
    EXPECT_EQ(w.objects->CreateChest(3, 1), nullptr) << "index not below the number of templates";
    EXPECT_EQ(w.objects->CreateChest(-1, 1), nullptr);
    // This name is listed and its template exists, so only the type of the built object can rule
    // it out.
    EXPECT_EQ(w.objects->CreateChest("NotAChest", 1), nullptr) << "a template of another kind";
    EXPECT_EQ(w.objects->CreatePotion("TripleGoldPotion"), nullptr);
    // Gives nodes waiting to be destroyed a frame to go before they are counted.
    w.engine.Step(MapWorld::kDt);
    EXPECT_EQ(w.engine.liveNodeCount(), before) << "nothing is left behind";
}

// One template serves the different money types; the type passed in replaces the template's name
// on the new object.
TEST_F(ItemFactories, MoneyIsNamedAfterItsTypeWithTheAmount) {
    UIMoney* gems = w.objects->CreateMoney(MoneyType::RedGem, BigInt(25.0));
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->name(), "RedGem");
    EXPECT_EQ(gems->moneyType(), MoneyType::RedGem);
    EXPECT_DOUBLE_EQ(gems->value().value, 25);

    // Without a template name there is nothing to build from, so the result is null.
    w.objects->prefMoney.clear();
    EXPECT_EQ(w.objects->CreateMoney(MoneyType::Gold, BigInt(1.0)), nullptr);
}

TEST_F(ItemFactories, PotionsByName) {
    UIPotion* p = w.objects->CreatePotion("ManaPotion");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name(), "ManaPotion");
    // Kind and cooldown come from the template's fields; the caller gives only the name.
    EXPECT_EQ(p->potionType, PotionType::Mana);
    EXPECT_FLOAT_EQ(p->cooltime, 30);
}

}  // namespace
}  // namespace runehold::testing
