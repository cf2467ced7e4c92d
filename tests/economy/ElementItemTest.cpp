// Element levels as elements come in, the element items, and the element view's texts and button.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GAMEManager.h"
#include "economy/ItemWorld.h"
#include "economy/UIItemSlot.h"
#include "platform/Culture.h"
#include "platform/widgets/Text.h"
#include "runes/UIElement.h"
#include "runes/UIElementView.h"

namespace runehold::testing {
namespace {

// Raises element levels by direct additions and by element items, then checks how the view turns
// them into texts and when its button shows. The player holds a level and a count per kind; items
// add to them through Get, and the view reads them in Open and Refresh. An addition first joins
// the count, and then at most one level is bought from it. The base SetUp has to run first,
// because the player exists only once the game is built.
class Elements : public ItemWorld {
  protected:
    void SetUp() override {
        ItemWorld::SetUp();
        player().InitElements();
    }
};

// ---- levels

struct AddCase {
    const char* name;
    std::vector<int> additions;  // Fire elements added one call at a time
    int level, count;
};
class ElementLevels : public Elements, public ::testing::WithParamInterface<AddCase> {};

// Each call adds to the count and then buys one level if the count covers its cost. For {5, 1}: 5
// pays 1, giving level 1 with 4 left; adding 1 makes 5, which pays 2, giving level 2 with 3 left.
TEST_P(ElementLevels, AtMostOneLevelPerAdditionAndTheRestWaits) {
    const AddCase c = GetParam();
    for (int n : c.additions) player().AddElement(ElementType::Fire, n);
    EXPECT_EQ(player().GetElementLevel(ElementType::Fire), c.level);
    EXPECT_EQ(player().GetElementCount(ElementType::Fire), c.count);
}

// The first four levels cost 1, 2, 4 and 6, so paying exactly those amounts leaves 0. After {5}
// the remaining 4 would cover the next cost of 2, but it waits for another call.
INSTANTIATE_TEST_SUITE_P(Additions, ElementLevels,
                         ::testing::Values(AddCase{"FirstElementIsLevelOne", {1}, 1, 0},
                                           AddCase{"CostsOneTwoFourSix", {1, 2, 4, 6}, 4, 0},
                                           AddCase{"FiveAtOnceRaiseOnce", {5}, 1, 4},
                                           AddCase{"TheRestCountsNextTime", {5, 1}, 2, 3},
                                           AddCase{"OneShortOfTheNextLevel", {1, 1}, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- items

TEST_F(Elements, ItemsOfEachIdRaiseTheirKindOnce) {
    // The lower-case id shows that matching is case-sensitive. An id that matches no kind still
    // makes an item, of kind None, with a level and count of its own.
    const std::map<std::string, ElementType> ids = {{"FireElement", ElementType::Fire},
                                                    {"IceElement", ElementType::Ice},
                                                    {"NatureElement", ElementType::Nature},
                                                    {"PhysicsElement", ElementType::Physics},
                                                    {"fireelement", ElementType::None}};
    for (const auto& [id, kind] : ids) {
        UIElement* e = UIElement::Create(id, 3);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->elemType, kind) << id;
        EXPECT_TRUE(e->Get()) << id;
        EXPECT_FALSE(e->Get()) << id << ": taken once";
        EXPECT_EQ(player().GetElementLevel(kind), 1) << id;
        // Three elements minus the first level's cost of 1 leave 2. Had the second Get added three
        // more, the level would be 2 and the count 3.
        EXPECT_EQ(player().GetElementCount(kind), 2) << id;
    }
    EXPECT_TRUE(player().haveElements());
}

TEST_F(Elements, RandomElementsAreOfTheFourKindsOnly) {
    std::map<ElementType, int> seen;
    // If the kinds are drawn evenly, the chance that 200 draws miss a given one is (3/4)^200,
    // which is negligible.
    for (int i = 0; i < 200; ++i) {
        UIElement* e = UIElement::CreateRandom(1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->itemCount, 1);
        ++seen[e->elemType];
        e->Remove();
    }
    EXPECT_EQ(seen.count(ElementType::None), 0u);
    EXPECT_EQ(seen.size(), 4u) << "every kind comes up";
}

// ---- the view

TEST_F(Elements, TheViewWritesLevelsCountsAndTheBonusOfTheWeakestElement) {
    // Fire at level 2, the others at 1: a Fire skill deals 4 x 2 = 8 times, the total multiplier is 2.
    player().elementLevels = {0, 2, 1, 1, 1};
    // The player's lists have five entries and index 0 is none of the four kinds, while the view's
    // lists start with Fire. Fire's 3 therefore shows in elemCounts[0] and the 1 at index 3 in
    // elemCounts[2].
    player().elementCounts = {0, 3, 0, 1, 0};
    auto* view = map()->AddChild<UIElementView>();
    for (auto* list : {&view->elemNames, &view->elemLevels, &view->elemCounts, &view->elemBonuses})
        for (int i = 0; i < 4; ++i) list->emplace_back(view->AddChild<platform::Text>());
    view->totalBonus = view->AddChild<platform::Text>();
    for (const char* id : {"FireElement", "IceElement", "NatureElement", "PhysicsElement"}) {
        // The items are made with a count of 0, so the "3" expected in the first slot can only
        // come from the player's count.
        view->elements.emplace_back(UIElement::Create(id, 0));
        auto* slot = view->AddChild<UIItemSlot>();
        slot->itemCountText = slot->AddChild<platform::Text>();
        view->elemSlots.emplace_back(slot);
    }
    view->newIcon = view->AddChild<platform::Node>();
    // Set beforehand so that the clearing done by Open can be seen.
    view->SetNew(true);
    EXPECT_TRUE(view->hasNew());

    view->Open();
    EXPECT_EQ(view->elemNames[0]->text, Text("FireElement") + " 2 <color=#F0762C>X4</color>");
    // A kind's own factor is twice its level: X4 at level 2, X6 at level 3.
    EXPECT_EQ(view->elemLevels[0]->text, "(" + Text("NextLevel") + ": <color=#F0762C>X6</color>)");
    // Held elements over the cost of the next level: level 3 costs 4, and for Nature at level 1
    // the next costs 2.
    EXPECT_EQ(view->elemCounts[0]->text, "3 / 4");
    // The bonus is the gain over the plain value: 4 x 2 = 8 times is +700%. Ice at level 1 has 2 x
    // 2 = 4 times, hence +300%.
    EXPECT_EQ(view->elemBonuses[0]->text, Text("FireElementBuff") + " <color=#F0762C>+700%</color>");
    EXPECT_EQ(view->elemBonuses[1]->text, Text("IceElementBuff") + " <color=#F0762C>+300%</color>");
    EXPECT_EQ(view->elemCounts[2]->text, "1 / 2");
    // The total level is the lowest of the four, here 1, so raising Fire alone does not change it.
    EXPECT_EQ(view->totalBonus->text,
              Text("TotalElements") + " 1  <color=#F0762C>X2</color>   (" + Text("NextLevel") +
                  ": <color=#F0762C>X4</color>)");
    EXPECT_EQ(view->elemSlots[0]->item(), view->elements[0].get());
    EXPECT_EQ(view->elemSlots[0]->itemCountText->text, "3") << "the held count in the kind's slot";
    EXPECT_EQ(view->elemSlots[3]->itemCountText->text, "0");
    EXPECT_FALSE(view->hasNew()) << "seen once open";
    EXPECT_FALSE(view->newIcon->activeSelf());
}

TEST(ElementTexts, WholeNumbersRoundHalfAwayFromZeroAndFollowTheCulture) {
    EXPECT_EQ(UIElementView::NoDecimals(2.5), "3");  // not to even
    EXPECT_EQ(UIElementView::NoDecimals(0.5), "1");
    EXPECT_EQ(UIElementView::NoDecimals(4), "4");
    EXPECT_EQ(UIElementView::Plain(1.5), "1.5");
    // The culture holds until the end of the test, so the checks above it run under the starting
    // one. This one writes a decimal comma.
    platform::CultureScope scope("en-DE");
    EXPECT_EQ(UIElementView::Plain(1.5), "1,5");
    // No thousands separator is written, and the half rounds up to 1235 where rounding to even
    // would give 1234.
    EXPECT_EQ(UIElementView::NoDecimals(1234.5), "1235");
}

TEST_F(Elements, TheNewMarkIsStored) {
    auto* view = map()->AddChild<UIElementView>();
    view->SetNew(true);
    gm().dataMgr()->SaveAllData();
    Start(game->store().entries());
    // A new view in a rebuilt game can know the mark only from the saved entries. It is read
    // without calling Open, which would clear it.
    auto* again = map()->AddChild<UIElementView>();
    EXPECT_TRUE(again->hasNew());
}

// The button shows when maxStage is above 100 or an element is held; either is enough.
struct ButtonCase {
    int maxStage;
    bool hasElement;
    bool shown;
};
class ElementButton : public Elements, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ElementButton, ShowsPastDayOneHundredOrOnceAnElementIsHeld) {
    const ButtonCase c = GetParam();
    auto* view = map()->AddChild<UIElementView>();
    view->elemBtn = view->AddChild<platform::Node>();
    // Starting from the opposite state makes Refresh do the work: a Refresh that left the button
    // alone would fail each case.
    view->elemBtn->SetActive(!c.shown);
    player().SetMaxStageNo(c.maxStage);
    if (c.hasElement) player().AddElement(ElementType::Nature, 1);
    view->Refresh();
    EXPECT_EQ(view->elemBtn->activeSelf(), c.shown);
}

// 100 and 101 sit on either side of the limit. Day 5 with an element shows that the limit does not
// matter once one is held.
INSTANTIATE_TEST_SUITE_P(Thresholds, ElementButton,
                         ::testing::Values(ButtonCase{100, false, false}, ButtonCase{101, false, true},
                                           ButtonCase{5, true, true}, ButtonCase{1, false, false}));

}  // namespace
}  // namespace runehold::testing
