/*
 * Drives the player's wallet through a built game: money, idle rewards, stage thresholds, potions,
 * chests and elements. The fixture builds the game, runs one step and only then attaches an
 * achievement log to the statistics manager, so a test sees just the gains and spends it causes
 * itself. Calls go in through the player, and results are read from its getters, the log, and
 * fakes that count menu refreshes, started tutorials and opened rune slots. Those counters add up
 * over a whole test, so an expected count covers every earlier call in it.
 */
#include <gtest/gtest.h>

#include "core/GameFakes.h"
#include "economy/UIChest.h"
#include "economy/UIMoney.h"
#include "economy/UIPotion.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "persistence/StatisticsManager.h"
#include "platform/widgets/Text.h"

namespace runehold::testing {
namespace {

using platform::WallDuration;

class WalletTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Build();
        game->Step();
        stats().AddListener(&achievements);
    }
    // The log is a member of this fixture and dies before the GameTest base does, so it is taken
    // off the manager's listeners while both still exist.
    void TearDown() override { stats().RemoveListener(&achievements); }
    StatisticsManager& stats() { return *gm().statMgr(); }
    AchievementLog achievements;
};

// ---- balances

struct CurrencyCase {
    // Also used as an index into the display table further down, so its numeric value matters
    // there.
    MoneyType type;
    const char* gainCode;
    const char* spendCode;
};
// Runs every balance rule once per currency, so a currency that is wired to the wrong balance or
// code fails under its own case.
class CurrencyTest : public WalletTest, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(CurrencyTest, GainsAndSpendsMoveTheBalanceAndAreCounted) {
    const auto c = GetParam();
    UIPlayer& p = player();
    p.AddMoney(c.type, 100, "Monster");
    EXPECT_DOUBLE_EQ(p.balance(c.type).value, 100);
    EXPECT_TRUE(p.UseMoney(c.type, 40, "Purchase"));
    EXPECT_DOUBLE_EQ(p.balance(c.type).value, 60);
    EXPECT_DOUBLE_EQ(achievements.Total(c.gainCode, "Monster"), 100);
    EXPECT_DOUBLE_EQ(achievements.Total(c.spendCode, "Purchase"), 40);
}

TEST_P(CurrencyTest, ASpendTheBalanceCannotCoverIsRefused) {
    const auto c = GetParam();
    UIPlayer& p = player();
    p.AddMoney(c.type, 50, "Item");
    // Half a unit over the balance is refused whole, not cut down to 50. A negative amount is
    // refused too; otherwise spending -10 would raise the balance to 60.
    EXPECT_FALSE(p.UseMoney(c.type, 50.5, "Purchase"));
    EXPECT_FALSE(p.UseMoney(c.type, -10, "Purchase"));
    EXPECT_DOUBLE_EQ(p.balance(c.type).value, 50);
    EXPECT_DOUBLE_EQ(achievements.Total(c.spendCode, "Purchase"), 0) << "nothing counted";
    EXPECT_TRUE(p.UseMoney(c.type, 50, "Purchase")) << "the whole balance can be spent";
    EXPECT_DOUBLE_EQ(p.balance(c.type).value, 0);
}

TEST_P(CurrencyTest, ItsDisplayShowsTheBalanceAtOnce) {
    const auto c = GetParam();
    UIPlayer& p = player();
    auto* text = p.AddChild<platform::Text>();
    // Slot 0 is null because the currencies are expected to have the values 1 to 4 in this order.
    // A currency with the value 0 would dereference the null entry.
    platform::Ref<platform::Node>* displays[] = {nullptr, &p.goldDisplay, &p.redGemDisplay, &p.blueGemDisplay,
                                                 &p.greenGemDisplay};
    *displays[static_cast<int>(c.type)] = text;
    // Gold in the short form, gems whole.
    const auto shown = [&](double v) { return c.type == MoneyType::Gold ? BigInt(v).ToString() : BigInt(v).ToString("N"); };
    p.AddMoney(c.type, 1500, "Monster");
    EXPECT_EQ(text->text, shown(1500));
    EXPECT_TRUE(p.UseMoney(c.type, 250, "Purchase"));
    EXPECT_EQ(text->text, shown(1250));
    // Emptying the text first proves that ShowBalances writes it again, rather than the 1250 left
    // over from the spend.
    text->text.clear();
    p.ShowBalances();
    EXPECT_EQ(text->text, shown(1250));
}

INSTANTIATE_TEST_SUITE_P(Currencies, CurrencyTest,
                         ::testing::Values(CurrencyCase{MoneyType::Gold, "GetGold", "UseGold"},
                                           CurrencyCase{MoneyType::RedGem, "GetRedGem", "UseRedGem"},
                                           CurrencyCase{MoneyType::BlueGem, "GetBlueGem", "UseBlueGem"},
                                           CurrencyCase{MoneyType::GreenGem, "GetGreenGem", "UseGreenGem"}));

TEST_F(WalletTest, NamedOperationsReachTheirCurrency) {
    UIPlayer& p = player();
    p.AddGold(1, "Monster");
    p.AddRedGem(2, "Item");
    p.AddBlueGem(3, "Achievement");
    p.AddGreenGem(4, "Extract");
    EXPECT_TRUE(p.UseBlueGem(3, "Rename"));
    EXPECT_EQ(p.gold().value, 1);
    EXPECT_EQ(p.redGem().value, 2);
    EXPECT_EQ(p.blueGem().value, 0);
    EXPECT_EQ(p.greenGem().value, 4);
}

// Two setters run, yet each menu is refreshed once. A menu that both setters refreshed would count
// 2.
TEST_F(WalletTest, SettingABalanceCountsNothingAndRefreshesTheMenus) {
    player().SetGold(600);
    player().SetRedGem(5);
    EXPECT_DOUBLE_EQ(achievements.Total("GetGold", "Item"), 0);
    EXPECT_EQ(ui().refreshes["Tower"], 1);
    EXPECT_EQ(ui().refreshes["Apprentice"], 1);
    EXPECT_EQ(ui().refreshes["Magic"], 1);
}

TEST_F(WalletTest, ANaNGainLeavesTheBalanceAlone) {
    player().SetGold(10);
    // Adding NaN would turn the sum into NaN, and every later comparison with the balance would
    // then be false, so the gain has to be dropped before it is added.
    player().AddGold(std::nan(""), "Monster");
    EXPECT_DOUBLE_EQ(player().gold().value, 10);
}

struct TestModeCase {
    bool testMode;
    bool devEnvironment;
    bool huge;
};
// Derives from GameTest and not WalletTest, because WalletTest builds the game in SetUp and the
// test mode has to be given to the builder first.
class TestModeTest : public GameTest, public ::testing::WithParamInterface<TestModeCase> {};

TEST_P(TestModeTest, BalancesReadHugeOnlyInTestModeInsideTheDevelopmentEnvironment) {
    const auto c = GetParam();
    Build([c](GameBuilder& b) { b.TestMode(c.testMode); });
    // Set after the build, so the huge case passes only if the flag is looked at later than that.
    game->services().developmentEnvironment = c.devEnvironment;
    player().SetGold(7);
    player().SetBlueGem(7);
    if (c.huge) {
        // Gold and blue gems were set to 7, red and green gems were not set at all, and all four
        // read huge: the stored amounts do not show through in this mode.
        EXPECT_EQ(player().gold().value, 3.4028234663852886e38);
        EXPECT_EQ(player().redGem().value, 2147483647.0);
        EXPECT_EQ(player().blueGem().value, 2147483647.0);
        EXPECT_EQ(player().greenGem().value, 2147483647.0);
    } else {
        EXPECT_EQ(player().gold().value, 7);
        EXPECT_EQ(player().blueGem().value, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TestModeTest,
                         ::testing::Values(TestModeCase{false, false, false},
                                           TestModeCase{false, true, false}, TestModeCase{true, false, false},
                                           TestModeCase{true, true, true}));

// ---- idle reward

TEST_F(WalletTest, IdleRewardIsTheBossRewardTimesDaysAwayTimesFive) {
    // With a boss reward of 525, one day gives 525 * 1 * 5 = 2625.
    UIMoney* day = player().CreateIdleReward(WallDuration::Days(1));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->moneyType(), MoneyType::Gold);
    EXPECT_DOUBLE_EQ(day->value().value, 2625);
    UIMoney* half = player().CreateIdleReward(WallDuration::Hours(12));
    EXPECT_DOUBLE_EQ(half->value().value, 525 * 0.5 * 5) << "fractional, not rounded";
    UIMoney* month = player().CreateIdleReward(WallDuration::Days(30));
    EXPECT_DOUBLE_EQ(month->value().value, 2625 * 30) << "no cap";
}

TEST_F(WalletTest, IdleRewardPaysOnceWhenTaken) {
    // Two days give 525 * 2 * 5 = 5250. Get pays it; the Use after it returns false and pays
    // nothing, so both the balance and the log hold a single payment.
    UIMoney* reward = player().CreateIdleReward(WallDuration::Days(2));
    player().SetGold(0);
    EXPECT_TRUE(reward->Get());
    EXPECT_FALSE(reward->Use());
    EXPECT_DOUBLE_EQ(player().gold().value, 5250);
    EXPECT_DOUBLE_EQ(achievements.Total("GetGold", "Item"), 5250);
}

// ---- money items

TEST_F(WalletTest, MoneyItemsFromNames) {
    UIMoney* gems = UIMoney::Create("BlueGem", 12.9);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->moneyType(), MoneyType::BlueGem);
    EXPECT_EQ(gems->itemCount, 12) << "gems count as whole items";
    EXPECT_EQ(gems->name(), "BlueGem");
    EXPECT_EQ(gems->ItemName(), "BlueGem");
    UIMoney* gold = UIMoney::Create(MoneyType::Gold, 12.9);
    EXPECT_EQ(gold->itemCount, 0) << "gold keeps its item count";
    // An unknown name gives null instead of a default currency, and names are case-sensitive:
    // "gold" is not "Gold".
    EXPECT_EQ(UIMoney::Create("Ruby", 1), nullptr);
    EXPECT_EQ(UIMoney::Create("gold", 1), nullptr);
}

// ---- feature thresholds

TEST_F(WalletTest, PassingStageThresholdsOpensFeatures) {
    // A threshold is passed only when the stage is above it: 51 passes 50, 101 passes 100 and 121
    // passes 120. Each step adds only what it newly opens, so Magic2 is not started again at 121.
    UIPlayer& p = player();
    p.SetMaxStageNo(50);
    EXPECT_TRUE(tutorials().started.empty()) << "50 itself is not passed yet";
    p.SetMaxStageNo(51);
    EXPECT_EQ(tutorials().started, std::vector<Tutorial>{Tutorial::Magic2});
    EXPECT_EQ(ui().refreshes["Magic"], 1);
    p.SetMaxStageNo(101);
    EXPECT_EQ(ui().refreshes["Dungeon"], 1);
    p.SetMaxStageNo(121);
    EXPECT_EQ(tutorials().started, (std::vector<Tutorial>{Tutorial::Magic2, Tutorial::Magic3}));
    EXPECT_EQ(stats().GetStatistics("MaxStage", ""), 121);
    EXPECT_EQ(p.maxStageNo(), 121);
}

TEST_F(WalletTest, RuneSlotsOpenOnlyAfterTheFirstRebirth) {
    UIPlayer& p = player();
    // Crossing 200 without a rebirth opens nothing, and the missed slots are made up for by the
    // first rebirth: at stage 301 it opens slot 0 for passing 200 and slot 1 for passing 300.
    // Later slots then open as their stage passes, slot 2 at 501.
    p.SetMaxStageNo(199);
    p.SetMaxStageNo(201);
    EXPECT_TRUE(map().openedRuneSlots.empty());
    p.SetMaxStageNo(301);
    p.SetRebirthCount(1);
    EXPECT_EQ(map().openedRuneSlots, (std::vector<int>{0, 1}));
    p.SetRebirthCount(2);
    EXPECT_EQ(map().openedRuneSlots.size(), 2u) << "only the first rebirth opens them";
    p.SetMaxStageNo(501);
    EXPECT_EQ(map().openedRuneSlots, (std::vector<int>{0, 1, 2}));
}

TEST_F(WalletTest, RuneSlotsOpenAsStagesPassAfterARebirth) {
    UIPlayer& p = player();
    // A rebirth at the starting stage has no passed threshold to make up for, so the list stays
    // empty until 201.
    p.SetRebirthCount(1);
    EXPECT_TRUE(map().openedRuneSlots.empty());
    p.SetMaxStageNo(200);
    p.SetMaxStageNo(201);
    EXPECT_EQ(map().openedRuneSlots, std::vector<int>{0});
    p.SetMaxStageNo(301);
    EXPECT_EQ(map().openedRuneSlots, (std::vector<int>{0, 1}));
}

TEST_F(WalletTest, SettingTheSameHighestStageChangesNothing) {
    // The player starts at stage 1, so this is no change and the MaxStage statistic is not
    // written; a write would have made it 1.
    player().SetMaxStageNo(1);
    EXPECT_EQ(stats().GetStatistics("MaxStage", ""), 0);
}

TEST_F(WalletTest, TripleGoldSwitchesItsBuffOnOnce) {
    auto* buff = player().AddChild<UIBuff>();
    player().goldBuff = buff;
    player().SetTripleGold(false);
    EXPECT_FALSE(gm().buffMgr()->IsActiveBuff(buff));
    player().SetTripleGold(true);
    EXPECT_TRUE(gm().buffMgr()->IsActiveBuff(buff));
    player().SetTripleGold(false);
    EXPECT_TRUE(gm().buffMgr()->IsActiveBuff(buff)) << "switching off leaves the buff";
    EXPECT_FALSE(player().tripleGold());
}

TEST_F(WalletTest, FreeAutoCountRefreshesThePopup) {
    EXPECT_EQ(player().freeAutoCount(), 1);
    player().SetFreeAutoCount(11);
    EXPECT_EQ(player().freeAutoCount(), 11);
    EXPECT_EQ(ui().refreshes["AutoTouch"], 1);
}

// ---- potions

TEST_F(WalletTest, ManaPotionsNeverDropBelowZero) {
    // The potion keeps its default type, which counts as mana. The wallet holds the count: 4 - 1 =
    // 3, then 3 - 5 stops at 0. The view is refreshed on each of the three calls, the clamped one
    // included.
    auto* bought = game->engine().sceneRoot().AddChild<UIPotion>();
    bought->itemCount = 4;
    player().AddPotion(bought);
    EXPECT_EQ(player().manaPotionCount(), 4);
    player().RemovePotion(bought, 1);
    EXPECT_EQ(player().manaPotionCount(), 3);
    player().RemovePotion(bought, 5);
    EXPECT_EQ(player().manaPotionCount(), 0);
    EXPECT_EQ(map().potionViews, 3);
}

TEST_F(WalletTest, OtherPotionsAreNotCountedAsMana) {
    auto* accel = game->engine().sceneRoot().AddChild<UIPotion>();
    accel->potionType = PotionType::FullAccel;
    accel->itemCount = 2;
    player().AddPotion(accel);
    EXPECT_EQ(player().manaPotionCount(), 0);
    EXPECT_EQ(map().potionViews, 1) << "the view is refreshed anyway";
}

// ---- chests

class ChestTest : public WalletTest {
  protected:
    // The name decides the chest's place in the list, so it is set before the chest is handed to
    // the player.
    UIChest* Chest(const char* kind, int count) {
        auto* c = game->engine().sceneRoot().AddChild<UIChest>();
        c->SetName(kind);
        c->itemCount = count;
        return c;
    }
    std::vector<UIChest*> List() {
        std::vector<UIChest*> out;
        for (auto& r : player().chestList) out.push_back(r.get());
        return out;
    }
};

TEST_F(ChestTest, ChestsStayOrderedByPriorityAndNewOnesGoFirstAmongEquals) {
    UIChest* shiny = Chest("ShinyChest", 1);
    UIChest* old1 = Chest("OldChest", 2);
    UIChest* solid = Chest("SolidChest", 1);
    UIChest* old2 = Chest("OldChest", 3);
    UIChest* strange = Chest("MysteryChest", 1);
    // Step by step from the front: shiny; old1, shiny; old1, solid, shiny; old2, old1, solid,
    // shiny; then strange, whose name has no known priority, goes first. The current chest is
    // taken from the end, here the single shiny one.
    for (UIChest* c : {shiny, old1, solid, old2, strange}) player().AddChest(c);
    EXPECT_EQ(List(), (std::vector<UIChest*>{strange, old2, old1, solid, shiny}));
    EXPECT_EQ(player().currChestCount(), 1);
    player().RemoveChest(shiny);
    player().RemoveChest(solid);
    // What is left is strange, old2, old1. Counting back from the end over chests of the same kind
    // gives 2 + 3 = 5, and the run stops at strange.
    EXPECT_EQ(player().currChestCount(), 5) << "the run of OldChest stacks at the end";
    player().RemoveChest(solid);  // not held any more: nothing happens
    EXPECT_EQ(List().size(), 3u);
    platform::Ref<UIChest> kept(old1);  // the pointer dangles once the chest is gone
    player().InitChests();
    EXPECT_TRUE(player().chestList.empty());
    // The list empties at once, while the chests are looked at only after the step has finished
    // destroying them.
    game->Step();
    EXPECT_FALSE(kept) << "chests are destroyed";
}

// ---- elements

TEST_F(WalletTest, ElementsLevelUpAtMostOncePerAddition) {
    UIPlayer& p = player();
    p.InitElements();
    // Level 0 needs one element, so this single one is used up and the count returns to 0.
    p.AddElement(ElementType::Fire, 1);
    EXPECT_EQ(p.GetElementLevel(ElementType::Fire), 1);
    EXPECT_EQ(p.GetElementCount(ElementType::Fire), 0);
    p.elementLevels[2] = 3;  // Ice at level 3 needs 6 for the next level
    // 10 - 6 = 4 stay in the count after the one level gained.
    p.AddElement(ElementType::Ice, 10);
    EXPECT_EQ(p.GetElementLevel(ElementType::Ice), 4);
    EXPECT_EQ(p.GetElementCount(ElementType::Ice), 4);
    EXPECT_EQ(ui().refreshes["Element"], 2);
}

TEST_F(WalletTest, ElementValuesAndTheWeakestElement) {
    UIPlayer& p = player();
    // Before InitElements the level list is empty, so the queries have to answer 0 instead of
    // indexing into it.
    EXPECT_EQ(p.GetElementMinLevel(), 0) << "no levels yet";
    EXPECT_FALSE(p.haveElements());
    EXPECT_EQ(p.GetElementLevel(ElementType::Physics), 0) << "beyond the list";
    p.InitElements();
    // The list is indexed by element type. The 9 at index 0 is passed over, and the lowest of 2,
    // 3, 1 and 4 is 1, worth 2.0. Physics, last at level 4, is worth 8.0, while level 0 is worth
    // 1.0 and so leaves a product unchanged.
    p.elementLevels = {9, 2, 3, 1, 4};
    EXPECT_EQ(p.GetElementMinLevel(), 1) << "index 0 does not count";
    EXPECT_DOUBLE_EQ(p.GetElementMinValue(), 2.0);
    EXPECT_DOUBLE_EQ(p.GetElementValue(ElementType::Physics), 8.0);
    EXPECT_DOUBLE_EQ(UIPlayer::GetElementValueByLevel(0), 1.0);
    EXPECT_EQ(UIPlayer::GetElementLevelCount(0), 1);
    EXPECT_EQ(UIPlayer::GetElementLevelCount(5), 10);
    EXPECT_TRUE(p.haveElements());
    p.InitElements();
    p.elementCounts[0] = 3;
    EXPECT_FALSE(p.haveElements()) << "index 0 is not an element";
}

}  // namespace
}  // namespace runehold::testing
