// Opening chests as they come from their templates: red gems in range, the scroll split between at
// most the magics the table names, the stack shrinking, the chest order and saved stacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "economy/ItemWorld.h"
#include "economy/UIChest.h"
#include "economy/UIMoney.h"
#include "economy/UIScroll.h"
#include "persistence/DataManager.h"

namespace runehold::testing {
namespace {

// Creates chests inside the started game and checks what they pay, how the stack shrinks and how
// the player's list is kept. A chest pays in two ways: MakeRewards hands the items back for a test
// to inspect and remove, while Use gives the reward to the player, so those tests compare totals
// before and after. Get puts a chest into the player's chestList, which rises by priority, so its
// last entry is the best one. Tests that need exact numbers overwrite the chest's own table fields
// after creating it.
class ChestOpening : public ItemWorld {
  protected:
    // The kind must name a chest template, because the result is dereferenced. EXPECT is used
    // since gtest's ASSERT macros work only in functions returning void.
    UIChest& Chest(const char* kind, int count) {
        UIChest* c = UIChest::Create(kind, count);
        EXPECT_NE(c, nullptr) << kind;
        return *c;
    }
    // hasScroll is a count, so the sum over the map's magics shows how many scrolls an opening
    // paid, whichever magics received them.
    int ScrollsHeld() {
        int n = 0;
        for (UISkill* m : map()->magicSkills()) n += m->hasScroll();
        return n;
    }
};

struct SplitCase {
    const char* name;
    SkillRank rank;
    int kinds;
    int scrolls;
};

class ScrollSplit : public ChestOpening, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(ScrollSplit, AllScrollsOfTheRankGoToAtMostTheNamedNumberOfMagics) {
    const SplitCase c = GetParam();
    const auto pool = MagicsOf(c.rank);
    UIChest& chest = Chest("OldChest", 1);
    // Both lists are indexed by rank. Zeroing all four entries wipes the template's table, so only
    // the entry set below can produce scrolls.
    chest.scrollKind.assign(4, 0);
    chest.scrollCount.assign(4, 0);
    // A rank's value is one more than its table index, so it has to lie between 1 and 4 here. The
    // stack test goes the other way with r + 1.
    const auto r = static_cast<size_t>(c.rank) - 1;
    chest.scrollKind[r] = c.kinds;
    chest.scrollCount[r] = c.scrolls;
    // Many openings: a split that loses or invents a scroll shows up in one of them.
    for (int round = 0; round < 40; ++round) {
        int total = 0;
        std::set<UISkill*> magics;
        // The stack holds one chest, yet all 40 rounds must pay in full: MakeRewards builds
        // rewards without the stack running out. Gems come along too, which is why the cast picks
        // out the scrolls.
        for (UIItem* item : chest.MakeRewards()) {
            if (auto* s = dynamic_cast<UIScroll*>(item)) {
                ASSERT_NE(s->magic(), nullptr);
                EXPECT_EQ(s->magic()->rank, c.rank);
                EXPECT_GT(s->itemCount, 0) << "no empty scroll items";
                // insert reports false when the magic is already in the set. The set is new in
                // each round, so the same magic may return in a later opening.
                EXPECT_TRUE(magics.insert(s->magic()).second) << "one item per magic";
                total += s->itemCount;
            }
            // Nobody takes these items, so the test has to remove them itself before the next
            // round.
            item->Remove();
        }
        // The total is exact even when the table names more kinds than scrolls: 9 kinds with 7
        // scrolls must still give 7. A rank without magics gives 0 although its table entry says
        // 5.
        EXPECT_EQ(total, pool.empty() ? 0 : c.scrolls) << c.name;
        // This is only an upper bound. With 2 kinds and 5 scrolls, one magic taking all five
        // passes as well.
        EXPECT_LE(magics.size(), std::min<size_t>(static_cast<size_t>(c.kinds), pool.size())) << c.name;
    }
}

// RankWithoutMagics depends on the game having no magic of the Highest rank. If one were added,
// the pool would no longer be empty and the case would check an ordinary split of 5.
INSTANTIATE_TEST_SUITE_P(Ranks, ScrollSplit,
                         ::testing::Values(SplitCase{"TwoKindsFiveScrolls", SkillRank::Low, 2, 5},
                                           SplitCase{"MoreKindsThanMagics", SkillRank::Low, 9, 7},
                                           SplitCase{"OneKind", SkillRank::Low, 1, 4},
                                           SplitCase{"MiddleRank", SkillRank::Middle, 3, 6},
                                           SplitCase{"RankWithoutMagics", SkillRank::Highest, 2, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestOpening, RedGemsAreAWholeNumberInTheRangeBothEndsIncluded) {
    UIChest& chest = Chest("OldChest", 1);
    chest.minRedGem = 5;
    chest.maxRedGem = 7;
    // With no scroll counts only gems remain, which the cast in the loop relies on.
    chest.scrollCount.clear();
    std::set<double> seen;
    for (int i = 0; i < 60; ++i)
        for (UIItem* item : chest.MakeRewards()) {
            auto* gems = dynamic_cast<UIMoney*>(item);
            ASSERT_NE(gems, nullptr);
            EXPECT_EQ(gems->moneyType(), MoneyType::RedGem);
            seen.insert(gems->value().value);
            item->Remove();
        }
    // Comparing whole sets checks two things: nothing outside 5 to 7 and no fraction was drawn,
    // and both ends came up. If the three values are equally likely, the chance of 60 draws
    // missing a given one is (2/3)^60, about 3 in 100 billion.
    EXPECT_EQ(seen, (std::set<double>{5, 6, 7}));
}

TEST_F(ChestOpening, EachOpeningPaysAndShrinksTheStackUntilItGoes) {
    UIChest& chest = Chest("NormalChest", 3);
    ASSERT_TRUE(chest.Get());
    const platform::Ref<UIChest> ref(&chest);
    for (int opened = 1; opened <= 3; ++opened) {
        const double gemsBefore = player().redGem().value;
        const int scrollsBefore = ScrollsHeld();
        ASSERT_TRUE(chest.Use());
        // The chest is still read here after its third and last opening. That works because a
        // removed node goes only when the game steps, in Settle below.
        EXPECT_GE(player().redGem().value - gemsBefore, chest.minRedGem);
        EXPECT_LE(player().redGem().value - gemsBefore, chest.maxRedGem);
        // The expected number comes from the chest's own table, leaving out ranks without magics,
        // since those entries pay nothing.
        int expected = 0;
        for (size_t r = 0; r < chest.scrollCount.size(); ++r)
            if (!MagicsOf(static_cast<SkillRank>(r + 1)).empty()) expected += chest.scrollCount[r];
        EXPECT_EQ(ScrollsHeld() - scrollsBefore, expected) << "opening " << opened;
        if (opened < 3) {
            EXPECT_EQ(chest.itemCount, 3 - opened);
            // Use refuses a chest whose isUsed is set, so the flag has to be cleared between
            // openings or the rest of the stack could not be opened.
            EXPECT_FALSE(chest.isUsed) << "ready to be opened again";
            EXPECT_EQ(player().currChestCount(), 3 - opened);
        }
    }
    Settle();
    EXPECT_FALSE(ref) << "the last opening removes the chest";
    EXPECT_TRUE(player().chestList.empty());
}

TEST_F(ChestOpening, AChestAlreadyBeingOpenedIsRemovedAndPaysNothing) {
    UIChest& chest = Chest("ShinyChest", 2);
    chest.Get();
    chest.isUsed = true;  // as a chest shown only for display
    const double gems = player().redGem().value;
    EXPECT_FALSE(chest.Use());
    EXPECT_EQ(player().redGem().value, gems);
    // The whole stack of two leaves the list, not just one chest of it.
    EXPECT_TRUE(player().chestList.empty());
}

TEST_F(ChestOpening, AnEmptyStackOpensNothing) {
    // A stack of 0 can be created and taken. The refusal comes in Use, which also drops the chest
    // from the list.
    UIChest& chest = Chest("OldChest", 0);
    chest.Get();
    const double gems = player().redGem().value;
    EXPECT_FALSE(chest.Use());
    EXPECT_EQ(player().redGem().value, gems);
    EXPECT_TRUE(player().chestList.empty());
}

TEST_F(ChestOpening, AChestTakenTwiceIsHeldOnce) {
    UIChest& chest = Chest("ShowyChest", 2);
    EXPECT_TRUE(chest.Get());
    // The second Get still reports success but adds nothing: the count stays 2 and does not become
    // 4.
    EXPECT_TRUE(chest.Get());
    EXPECT_EQ(player().chestList.size(), 1u);
    EXPECT_EQ(player().currChestCount(), 2);
}

// ---- order

struct OrderCase {
    const char* name;
    std::vector<const char*> added;
};
class ChestOrder : public ChestOpening, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ChestOrder, TheListRunsByPriorityAndTheBestIsShown) {
    for (const char* kind : GetParam().added) Chest(kind, 1).Get();
    std::vector<int> priorities;
    for (auto& c : player().chestList) priorities.push_back(UIChest::GetChestPriority(c->name()));
    // is_sorted accepts equal neighbours, which the Mixed case needs because it adds OldChest
    // twice.
    EXPECT_TRUE(std::is_sorted(priorities.begin(), priorities.end()));
    // Holds because each case includes a ShinyChest. A new case without one would need another
    // expected name.
    EXPECT_EQ(player().chestList.back()->name(), "ShinyChest");
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ChestOrder,
    ::testing::Values(
        OrderCase{"Rising", {"OldChest", "NormalChest", "SolidChest", "ShowyChest", "ShinyChest"}},
        OrderCase{"Falling", {"ShinyChest", "ShowyChest", "SolidChest", "NormalChest", "OldChest"}},
        OrderCase{"Mixed", {"SolidChest", "ShinyChest", "OldChest", "ShowyChest", "OldChest"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestOpening, AChestOfAKindAlreadyHeldGoesFirstAmongItsKind) {
    UIChest& first = Chest("SolidChest", 1);
    first.Get();
    UIChest& second = Chest("SolidChest", 4);
    second.Get();
    ASSERT_EQ(player().chestList.size(), 2u);
    // The newer stack is placed before the older one, so the list reads 4, 1. The two stay
    // separate chests, and currChestCount adds them up to 5.
    EXPECT_EQ(player().chestList[0].get(), &second);
    EXPECT_EQ(player().currChestCount(), 5) << "both stacks of the kind on show";
}

// ---- saved stacks

TEST_F(ChestOpening, SavedStacksComeBackAsChestsThatOpen) {
    Chest("OldChest", 2).Get();
    Chest("ShinyChest", 1).Get();
    Chest("OldChest", 5).Get();
    Chest("SolidChest", 3).Get();
    // Names and counts are copied out because the chests themselves go when the game is rebuilt.
    // The list reads OldChest 5, OldChest 2, SolidChest 3, ShinyChest 1.
    std::vector<std::pair<std::string, int>> saved;
    for (auto& c : player().chestList) saved.emplace_back(c->name(), c->itemCount);
    gm().dataMgr()->SaveAllData();

    // Start takes the entries by value, so they are in hand before it drops the old game and its
    // store.
    Start(game->store().entries());
    std::vector<std::pair<std::string, int>> loaded;
    for (auto& c : player().chestList) loaded.emplace_back(c->name(), c->itemCount);
    // Order counts too. Taking the saved stacks again one by one would put the later OldChest
    // first and swap the 5 and the 2.
    EXPECT_EQ(loaded, saved);

    UIChest& shiny = *player().chestList.back();
    EXPECT_GT(shiny.maxRedGem, 0) << "the stack is the chest template, with its table";
    const double gems = player().redGem().value;
    EXPECT_TRUE(shiny.Use());
    EXPECT_GE(player().redGem().value - gems, shiny.minRedGem);
    Settle();
    // The ShinyChest stack held one chest, so a single opening removes it and SolidChest moves to
    // the end.
    EXPECT_EQ(player().chestList.size(), 3u);
    EXPECT_EQ(player().chestList.back()->name(), "SolidChest");
}

}  // namespace
}  // namespace runehold::testing
