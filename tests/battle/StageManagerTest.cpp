// The stage catalogue: waves and bosses from the content template, rebirth rewards and milestone steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <algorithm>

#include "battle/ObjectManager.h"
#include "battle/StageManager.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "runes/RuneManagerBase.h"
#include "economy/UIChest.h"
#include "economy/UIItem.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/BuffType.h"
#include "magic/UIBuff.h"
#include "platform/Engine.h"
#include "platform/TemplateLibrary.h"

namespace runehold {
namespace {

// A rune stand-in: remembers what was asked for and prices every rank at 10 x rank (+1 to test rounding).
struct FakeRune : UIItem {
    RuneRank rank = RuneRank::Triangle;
    bool Get() override { return true; }
};

// Keeps a log of the ranks passed to CreateRune. CreateExpectedRune leaves the log alone, so a
// test can tell a real grant from a preview by looking at created.
struct RecordingRunes : RuneManagerBase {
    std::vector<RuneRank> created;
    UIItem* CreateRune(RuneRank rank) override {
        created.push_back(rank);
        auto* r = engine().sceneRoot().AddChild<FakeRune>();
        r->rank = rank;
        return r;
    }
    // The +1 makes every cost odd, so half a cost ends in .5 and the rounding rule shows: a Square
    // costs 21, and half of that is 10.5.
    double GetRuneTotalCost(RuneRank rank) override { return 10.0 * static_cast<int>(rank) + 1; }
    // A group of expected runes is one node with its size in itemCount, whereas CreateRune makes
    // one node per rune.
    UIItem* CreateExpectedRune(RuneRank rank, int count) override {
        auto* r = engine().sceneRoot().AddChild<FakeRune>();
        r->rank = rank;
        r->itemCount = count;
        return r;
    }
};

// The catalogue as the content has it, outside a game.
class StageCatalogue : public ::testing::Test {
  protected:
    // The types are registered first, then the templates are loaded, then the manager is built
    // from its template. A node of another type turns into null in the cast, and the assertion
    // stops the test there.
    void SetUp() override {
        RegisterGameTypes();
        engine.templates().LoadDirectory(std::string(RUNEHOLD_ASSETS_DIR) + "/templates");
        auto node = engine.templates().Build("StageManager");
        stages.reset(dynamic_cast<StageManager*>(node.release()));
        ASSERT_NE(stages, nullptr);
    }
    // Declared before stages, so it is destroyed after it: members go in reverse order, and the
    // manager never outlives the engine that built it.
    platform::Engine engine;
    std::unique_ptr<StageManager> stages;
};

TEST_F(StageCatalogue, ContentHasFullCyclesOfNamesThatTheObjectManagerKnows) {
    // 120 entries make one cycle of stages, one entry per stage. The 80 bosses stand for every
    // tenth stage and the 20 final bosses for every hundredth, so those lists repeat after 800 and
    // 2000 stages.
    EXPECT_EQ(stages->stageFirstMonsters.size(), 120u);
    EXPECT_EQ(stages->stageSecondMonsters.size(), 120u);
    EXPECT_EQ(stages->stageThirdMonsters.size(), 120u);
    EXPECT_EQ(stages->stageBosses.size(), 80u);
    EXPECT_EQ(stages->stageFinalBosses.size(), 20u);
    // Interval i belongs to rank i, and chest index i to chest count i, so the lists of each pair
    // must keep the same length.
    EXPECT_EQ(stages->runeIntervals.size(), stages->runeRanks.size());
    EXPECT_EQ(stages->chestIndexes.size(), stages->chestCounts.size());
    EXPECT_GT(stages->greenGemRate, 0.0f);

    // Every name must be one the main object manager can make.
    auto om = engine.templates().Build("MainObjectManager");
    auto* objects = dynamic_cast<ObjectManager*>(om.get());
    ASSERT_NE(objects, nullptr);
    auto listed = [&](const std::string& n) {
        return std::find(objects->prefMonsters.begin(), objects->prefMonsters.end(), n) !=
               objects->prefMonsters.end();
    };
    for (auto* list : {&stages->stageFirstMonsters, &stages->stageSecondMonsters, &stages->stageThirdMonsters,
                       &stages->stageBosses, &stages->stageFinalBosses})
        for (const std::string& n : *list) {
            // An empty name is a valid entry that stands for a wave or boss that does not come, so
            // it is not looked up.
            if (!n.empty()) {
                EXPECT_TRUE(listed(n)) << n;
            }
        }
    EXPECT_TRUE(listed("Portal"));
}

// Each of the first cycles adds one monster to one wave in turn. Stage 121 opens the second cycle
// and raises the first wave from 3 to 4, stage 241 raises the second wave to 4, and stage 361
// raises the third from 5 to 6. From then on the cap of six matters: stage 961 has six in each
// wave that is not empty, and so does 19921, which is 166 cycles in.
TEST_F(StageCatalogue, WaveCountsGrowWithEachCycleUpToSix) {
    struct Case {
        int stage;
        int first, second, third;  // counts; 0 when the wave is empty
    };
    // The content may leave the third wave of stage 1 empty, and then its count must be 0 in every
    // cycle. The expected value is therefore read from the content.
    const bool stage1HasThird = !stages->stageThirdMonsters[0].empty();
    const Case cases[] = {
        {1, 3, 3, stage1HasThird ? 5 : 0},   {121, 4, 3, stage1HasThird ? 5 : 0},
        {241, 4, 4, stage1HasThird ? 5 : 0}, {361, 4, 4, stage1HasThird ? 6 : 0},
        {961, 6, 6, stage1HasThird ? 6 : 0}, {19921, 6, 6, stage1HasThird ? 6 : 0},
    };
    for (const Case& c : cases) {
        auto w0 = stages->GetStageMonster(c.stage, 0);
        auto w1 = stages->GetStageMonster(c.stage, 1);
        auto w2 = stages->GetStageMonster(c.stage, 2);
        EXPECT_EQ(w0.count, c.first) << c.stage;
        EXPECT_EQ(w1.count, c.second) << c.stage;
        EXPECT_EQ(w2.count, c.third) << c.stage;
        // Same position in the cycle, same monsters.
        EXPECT_EQ(w0.id, stages->stageFirstMonsters[0]) << c.stage;
        EXPECT_EQ(w1.id, stages->stageSecondMonsters[0]) << c.stage;
    }
}

TEST_F(StageCatalogue, AnEmptyEntryOrAnotherWaveBringsNothing) {
    // Stages count from 1 and the lists from 0, so entry 4 is stage 5. Waves count from 0, so wave
    // 2 reads the third list.
    stages->stageThirdMonsters[4] = "";
    auto none = stages->GetStageMonster(5, 2);
    EXPECT_TRUE(none.id.empty());
    EXPECT_EQ(none.count, 0);
    for (int wave : {-1, 3, 7}) EXPECT_EQ(stages->GetStageMonster(5, wave).count, 0) << wave;
    // Stage 0 lies before the first stage and must not be turned into an index.
    EXPECT_EQ(stages->GetStageMonster(0, 0).count, 0);
    stages->monsterStageCount = 0;  // a broken template makes no waves instead of dividing by zero
    EXPECT_EQ(stages->GetStageMonster(1, 0).count, 0);
}

TEST_F(StageCatalogue, BossesCycleByTensAndFinalBossesByHundreds) {
    // The names are replaced by their own indexes, so each result shows which entry was picked,
    // whatever the content holds.
    for (int i = 0; i < 80; ++i) stages->stageBosses[static_cast<size_t>(i)] = "B" + std::to_string(i);
    for (int i = 0; i < 20; ++i) stages->stageFinalBosses[static_cast<size_t>(i)] = "F" + std::to_string(i);
    // A multiple of ten picks entry (stage / 10 - 1) mod 80: 110 gives 10, and 810 gives 80, which
    // wraps to 0. A multiple of one hundred takes the final list instead, with (stage / 100 - 1)
    // mod 20: 800 gives 7 and 2100 gives 20, which wraps to 0. Other stages and stage 0 have no
    // boss.
    const std::pair<int, const char*> cases[] = {
        {10, "B0"},    {90, "B8"},   {100, "F0"},    {110, "B10"}, {800, "F7"}, {810, "B0"},
        {2000, "F19"}, {2100, "F0"}, {20000, "F19"}, {15, ""},     {1, ""},     {0, ""},
    };
    for (auto& [stage, boss] : cases) EXPECT_EQ(stages->GetStageBoss(stage), boss) << stage;
    EXPECT_EQ(stages->GetStageBossName(90), "B8");
}

// The result is strictly above the given stage, so a stage that is itself a reward stage moves on:
// 1000 gives 2000, not 1000.
TEST_F(StageCatalogue, NextRewardStageIsTheNextThousand) {
    const std::pair<int, int> cases[] = {{1, 1000}, {999, 1000}, {1000, 2000}, {1500, 2000}, {2000, 3000}};
    for (auto& [stage, next] : cases) EXPECT_EQ(StageManager::GetNextRewardStage(stage), next) << stage;
    EXPECT_EQ(StageManager::GetTimeAcceleratorCost(57).value, 300);
}

TEST_F(StageCatalogue, ClearCountsEnableStepsInOrderUpToTheLast) {
    // Three chest entries mean three steps per milestone, numbered from 1. The length of these
    // lists is what limits the clear count below.
    stages->chestIndexes = {0, 1, 2};
    stages->chestCounts = {1, 1, 1};
    EXPECT_EQ(stages->GetClearCount(1000), 0);
    EXPECT_EQ(stages->GetRewardState(1000, 1), RewardState::NotCleared);
    for (int clear = 1; clear <= 4; ++clear) {
        stages->AddClearCount(1000);
        // The fourth clear has no step left to enable, so the count stays at 3.
        EXPECT_EQ(stages->GetClearCount(1000), std::min(clear, 3)) << clear;
    }
    for (int step = 1; step <= 3; ++step)
        EXPECT_EQ(stages->GetRewardState(1000, step), RewardState::EnableReward);
    // Steps outside 1 to 3 read as not cleared, the same as a step that was never reached.
    EXPECT_EQ(stages->GetRewardState(1000, 4), RewardState::NotCleared);
    EXPECT_EQ(stages->GetRewardState(1000, 0), RewardState::NotCleared);
    EXPECT_EQ(stages->GetFullCount(1000), 3);

    // Claiming moves a step on; the first claimable one is the next.
    EXPECT_EQ(stages->GetFirstRewardCount(1000), 1);
    // A finished step no longer counts as claimable but still counts as cleared, which is why the
    // clear count below stays at 3.
    stages->SetRewardState(1000, 1, RewardState::IsFinished);
    EXPECT_EQ(stages->GetFirstRewardCount(1000), 2);
    EXPECT_EQ(stages->GetClearCount(1000), 3);
    stages->SetRewardState(1000, 2, RewardState::IsFinished);
    stages->SetRewardState(1000, 3, RewardState::IsFinished);
    // With nothing left to claim, the step query answers 0 and the stage query -1. Neither is a
    // valid step or stage, so callers can test for them.
    EXPECT_EQ(stages->GetFirstRewardCount(1000), 0);
    EXPECT_EQ(stages->GetFirstRewardStage(), -1);
}

TEST_F(StageCatalogue, FirstRewardStageFollowsTheOrderOfEntries) {
    stages->chestIndexes = {0, 1};
    stages->chestCounts = {1, 1};
    // Stage 3000 is entered before 1000, so a search by stage number would find 1000 first and
    // fail the next check. Writing step 2 alone is enough for a clear count of 2, while step 1
    // does not become claimable.
    stages->SetRewardState(3000, 2, RewardState::EnableReward);  // a loaded save can enter any stage first
    stages->AddClearCount(1000);
    EXPECT_EQ(stages->GetFirstRewardStage(), 3000);
    EXPECT_EQ(stages->GetClearCount(3000), 2);
    EXPECT_EQ(stages->GetFirstRewardCount(3000), 2);
    // Once its one claimable step is finished, 3000 is passed over and the search reaches the
    // later entry.
    stages->SetRewardState(3000, 2, RewardState::IsFinished);
    EXPECT_EQ(stages->GetFirstRewardStage(), 1000);
    // Steps the catalogue does not have are not kept.
    stages->SetRewardState(2000, 9, RewardState::EnableReward);
    // The catalogue has two steps here, so step 9 is dropped when written and leaves no trace in
    // the clear count either.
    EXPECT_EQ(stages->GetRewardState(2000, 9), RewardState::NotCleared);
    EXPECT_EQ(stages->GetClearCount(2000), 0);
}

// ---- rebirth rewards inside a game (wallet, buffs, runes)

class RebirthReward : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameTypes();
        GameBuilder b;
        b.FirstPlay(false).Manager<RecordingRunes>().Manager<StageManager>().Templates(
            R"({ "ChestA": { "type": "UIChest" }, "ChestB": { "type": "UIChest" } })");
        // The managers belong to the running game, so stages and runes are plain pointers that are
        // valid while game lives.
        game = b.Build();
        game->Step();
        stages = StageManager::instance();
        ASSERT_NE(stages, nullptr);
        // The cast relies on RecordingRunes having been registered above as the rune manager.
        runes = static_cast<RecordingRunes*>(game->gameManager()->runeMgr());
        // The rate and the rune limit are fixed here so that the expected sums do not depend on
        // the template.
        stages->greenGemRate = 0.3f;
        stages->runeRewardCount = 5;
    }
    // Adds up the green gem items and skips runes and other money, so a test can compare the gem
    // total without knowing how many items carry it.
    static double GreenOf(const std::vector<UIItem*>& items) {
        double g = 0;
        for (UIItem* i : items)
            if (auto* m = dynamic_cast<UIMoney*>(i); m && m->moneyType() == MoneyType::GreenGem)
                g += m->value().value;
        return g;
    }
    std::unique_ptr<Game> game;
    StageManager* stages = nullptr;
    RecordingRunes* runes = nullptr;
};

TEST_F(RebirthReward, WithoutRunesTheGreenGemsAreTheRateTimesTheStageInSinglePrecision) {
    stages->runeIntervals = {};
    stages->runeRanks = {};
    auto items = stages->GetRebirthReward(56);
    ASSERT_EQ(items.size(), 1u);
    // The product is taken in float and widened afterwards. Multiplying in double would give a
    // slightly different number, and the comparison below is exact.
    const double expected = static_cast<double>(0.3f * 56.0f);
    EXPECT_EQ(GreenOf(items), expected);
    // The gems are paid into the player's wallet by the same call that returns the item.
    EXPECT_EQ(UIPlayer::instance()->greenGem().value, expected);
}

TEST_F(RebirthReward, RunesBeyondTheLimitArePaidAsGreenGems) {
    // 250 / 50 = 5 triangles and 250 / 100 = 2 squares: 7 runes, the last 2 are paid.
    stages->runeIntervals = {50, 100};
    stages->runeRanks = {RuneRank::Triangle, RuneRank::Square};
    auto items = stages->GetRebirthReward(250);
    // The two surplus runes also pass through CreateRune before they are paid, so the log holds 7
    // while the result holds 5.
    ASSERT_EQ(runes->created.size(), 7u);
    int runeItems = 0;
    for (UIItem* i : items) runeItems += dynamic_cast<FakeRune*>(i) != nullptr;
    EXPECT_EQ(runeItems, 5);
    // Half of 21 is 10.5, which goes to the even 10; two of them.
    const double expected = static_cast<double>(0.3f * 250.0f) + 2 * 10.0;
    EXPECT_DOUBLE_EQ(GreenOf(items), expected);
    EXPECT_EQ(dynamic_cast<UIMoney*>(items.back())->moneyType(), MoneyType::GreenGem);
}

TEST_F(RebirthReward, ExpectedRewardConvertsSurplusPerGroupAndGrantsNothing) {
    stages->runeIntervals = {50, 100};
    stages->runeRanks = {RuneRank::Triangle, RuneRank::Square};
    auto items = stages->GetExpectedRebirthReward(250);
    // The limit of 5 is used up by the triangles, so the whole group of squares is surplus.
    ASSERT_EQ(items.size(), 2u);  // 5 triangles shown, the 2 squares converted, then the gems
    EXPECT_EQ(static_cast<FakeRune*>(items[0])->itemCount, 5);
    // A group is rounded once, as a whole: two squares give 21 here, while the real reward rounds
    // each rune and gives 2 x 10 = 20. The two results may therefore differ slightly.
    EXPECT_DOUBLE_EQ(GreenOf(items), static_cast<double>(0.3f * 250.0f) + 21.0);  // round(0.5 x 21 x 2)
    EXPECT_TRUE(items.back()->isUsed);
    EXPECT_EQ(UIPlayer::instance()->greenGem().value, 0);
    // The preview must not grant: the wallet stays at 0 and no rune is made through CreateRune.
    EXPECT_TRUE(runes->created.empty());
}

TEST_F(RebirthReward, MilestoneStepsPayTheirChests) {
    ObjectManager::instance()->prefChest = {"ChestA", "ChestB"};
    // Each step reads a chest index into prefChest and a count at the same position. Step 3 gives
    // index 1 and count 3, so three of ChestB.
    stages->chestIndexes = {0, 1, 1};
    stages->chestCounts = {1, 2, 3};
    UIChest* shown = stages->GetClearReward(1000, 3, false);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "ChestB");
    EXPECT_EQ(shown->itemCount, 3);
    EXPECT_TRUE(shown->isUsed);
    // With false as the last argument the chest is for display and does not reach the player's
    // list.
    EXPECT_TRUE(UIPlayer::instance()->chestList.empty());

    UIChest* got = stages->GetClearReward(1000, 1, true);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name(), "ChestA");
    ASSERT_EQ(UIPlayer::instance()->chestList.size(), 1u);
    // The returned pointer is the very chest in the player's list, not a copy of it.
    EXPECT_EQ(UIPlayer::instance()->chestList[0].get(), got);

    // Steps run from 1 to 3 here, so 4 and 0 give no chest.
    EXPECT_EQ(stages->GetClearReward(1000, 4, true), nullptr);
    EXPECT_EQ(stages->GetClearReward(1000, 0, true), nullptr);
    stages->chestIndexes = {5};  // a chest the manager does not have
    EXPECT_EQ(stages->GetClearReward(1000, 1, true), nullptr);
    // None of the failed claims added anything: the one chest is still the one from step 1.
    EXPECT_EQ(UIPlayer::instance()->chestList.size(), 1u);
}

TEST_F(RebirthReward, BuffsRaiseTheFirstRunesRanksAndTheGreenGems) {
    // The base value is written before the level is set and the buff is activated, so both steps
    // see it.
    auto buff = [&](BuffType type, BuffTarget target, double value) {
        auto* b = game->engine().sceneRoot().AddChild<UIBuff>();
        b->type = type;
        b->target = target;
        b->initBuffValue = value;
        b->SetLevel(0);
        BuffManager::instance()->SetActiveBuff(b);
    };
    // A sure upgrade: only the runes given as runes go up, and a brilliant one stays brilliant.
    buff(BuffType::RewardEnchantUp, BuffTarget::Rune, 200);
    buff(BuffType::RewardUp, BuffTarget::GreenGem, 50);
    stages->runeIntervals = {50, 100};
    stages->runeRanks = {RuneRank::Square, RuneRank::Brilliant};
    auto items = stages->GetRebirthReward(250);  // 5 squares, then 2 brilliant ones paid as gems
    // Each square went up one rank to Intact, and the log also shows the order: the whole first
    // group, then the second.
    const std::vector<RuneRank> ranks(runes->created.begin(), runes->created.end());
    EXPECT_EQ(ranks,
              (std::vector<RuneRank>{RuneRank::Intact, RuneRank::Intact, RuneRank::Intact, RuneRank::Intact,
                                     RuneRank::Intact, RuneRank::Brilliant, RuneRank::Brilliant}));
    // round(0.5 x 51) = 26 (25.5 to even) for each paid rune; the whole gem sum x 1.5.
    const double expected = (static_cast<double>(0.3f * 250.0f) + 2 * 26.0) * 1.5;
    // In numbers: (75 + 52) x 1.5 = 190.5. The buff applies to the sum, so the gems from paid
    // runes are raised as well.
    EXPECT_DOUBLE_EQ(GreenOf(items), expected);
}

}  // namespace
}  // namespace runehold
