// The stage loop on the real main scene: stages one after another, bosses, falls, saves, restarts,
// rebirth, taps and the map timer.
#include "battle/UIBossMonster.h"
#include "battle/UIFinalBossMonster.h"
#include "battle/UIPortal.h"
#include "economy/UIPotion.h"
#include "economy/UIStageRewardPopup.h"
#include "persistence/StatisticsManager.h"
#include "platform/Input.h"
#include "platform/widgets/Text.h"
#include "scenario/StageFlowFixture.h"
#include "services/SocialManagerBase.h"
#include "ui/tween/UITweenPosition.h"

namespace runehold::scenario {
namespace {

// Reads the counter from the current GAMEManager on each call. Tests that care about a change take
// one reading before the action and compare a second one with it.
int Stat(const char* stat, const char* part = "") {
    return GAMEManager::instance()->statMgr()->GetStatistics(stat, part);
}

// Elements held plus levels earned (a level consumes the elements that reached it).
int ElementTotal() {
    int n = 0;
    for (int c : UIPlayer::instance()->elementCounts) n += c;
    for (int l : UIPlayer::instance()->elementLevels) n += l;
    return n;
}

// Taps about six times a second with a wizard strong enough for the stage, until `done` or the limit.
bool TapUntil(StageFlow& t, Game& game, const std::function<bool()>& done, double limit) {
    // The map is looked up afresh on each pass, because a clear can reload the scene and leave no
    // map for a while. `frame` advances only while a map exists, so the first pass with a map
    // taps, then every tenth one: at 60 steps a second that makes six taps.
    int frame = 0;
    const double end = game.engine().clock().time() + limit;
    // The condition is tested before the deadline, so a goal reached on the very last step still
    // counts as success.
    while (!done()) {
        if (game.engine().clock().time() > end) return false;
        if (auto* m = UIBattleMap::instance(); m && frame++ % 10 == 0) m->AddTouch();
        game.Step();
    }
    (void)t;
    return true;
}

TEST_F(StageFlow, FirstDaysFollowOneAnotherFromTapsAlone) {
    Build();
    StartPlaying();
    ASSERT_NE(map().wizardUnit(), nullptr);
    ASSERT_NE(map().towerUnit(), nullptr);
    EXPECT_EQ(map().stageNo(), 1);
    EXPECT_NE(map().portal(), nullptr);
    const BigInt startGold = player().gold();
    // Waits for "at least 4" within 120 game seconds. Levels are left as they start, so this also
    // shows that a fresh wizard can win the first days.
    ASSERT_TRUE(TapUntil(
        *this, *game, [&] { return map().stageNo() >= 4; }, 120));
    EXPECT_GT(player().gold().value, startGold.value);  // every kill pays
    // Reaching day 4 takes the clears of days 1, 2 and 3, hence at least three kills of the first
    // monster.
    EXPECT_GE(Stat("KillMonster", "Monster1"), 3);
    EXPECT_EQ(player().maxStageNo(), map().stageNo());
}

TEST_F(StageFlow, TheBossTakesThePortalsPlaceAndItsClearLeadsToDayElevenWithASave) {
    Build();
    StartPlaying();
    // A fresh wizard could fall on day 10 and be sent back to day 1; the raised level keeps the
    // run inside the 240 second limit.
    wizard().SetLevel(60);
    PlayStage(10);
    // Makes sure the save does not hold 11 beforehand, so the later check proves that this clear
    // wrote it.
    EXPECT_NE(storedStage(), 11);
    bool sawBoss = false;
    ASSERT_TRUE(TapUntil(
        *this, *game,
        [&] {
            // The boss is on the map only for part of the run, so the wait condition doubles as an
            // observer: it scans the objects before each step and notes the boss when it appears.
            // Checking after the loop would be too late, as the boss is dead by then.
            for (auto& r : ObjectManager::instance()->mapObjectList)
                if (auto* b = dynamic_cast<UIBossMonster*>(r.get());
                    b && b->name() == stages().GetStageBoss(10)) {
                    sawBoss = true;
                    EXPECT_EQ(map().portal(), nullptr);  // the portal is gone when its boss fights
                }
            return map().stageNo() == 11;
        },
        240));
    EXPECT_TRUE(sawBoss);
    EXPECT_EQ(Stat("KillBoss", stages().GetStageBoss(10).c_str()), 1);
    EXPECT_EQ(storedStage(), 11);  // day 11 starts a block: saved
    EXPECT_EQ(player().maxStageNo(), 11);
    RunSeconds(1.2);  // the faded set-up
    EXPECT_FALSE(map().isFinished);
    EXPECT_NE(map().portal(), nullptr);
}

TEST_F(StageFlow, ClearingDayOneHundredRestartsTheWholeGameAtOneHundredAndOne) {
    Build();
    StartPlaying();
    wizard().SetLevel(400);
    tower().SetLevel(300);
    PlayStage(100);
    // The restart is recognised by the scene load counter. The wait condition must not call map(),
    // which dereferences the instance, since there may be none while the scene reloads.
    const uint64_t loads = game->engine().sceneLoadCount();
    const int elements = ElementTotal();
    ASSERT_TRUE(TapUntil(
        *this, *game, [&] { return game->engine().sceneLoadCount() > loads; }, 600));
    EXPECT_EQ(ElementTotal(), elements + 1);  // the final boss outside a dungeon drops an element
    RunSeconds(1.5);
    // Has to come before the map() calls below, which would dereference a null instance if the
    // reloaded scene had not come up yet.
    ASSERT_NE(UIBattleMap::instance(), nullptr);
    EXPECT_FALSE(map().isFirst);
    EXPECT_EQ(map().stageNo(), 101);
    EXPECT_EQ(storedStage(), 101);
    EXPECT_NE(map().portal(), nullptr);
    EXPECT_EQ(wizard().level(), 400);  // units come back from the save
}

TEST_F(StageFlow, AFallSendsThePlayerBackToTheFirstDayOfTheBlock) {
    // Pairs of the day of the fall and the day to return to. Blocks run 1 to 10, 11 to 20 and so
    // on, so the target is (day - 1) / 10 * 10 + 1 in whole numbers: 17 gives 11, 20 still gives
    // 11, and 11 stays where it is.
    const std::pair<int, int> cases[] = {{17, 11}, {20, 11}, {11, 11}, {1, 1}, {9, 1}};
    Build();
    StartPlaying();
    for (auto [fallAt, back] : cases) {
        PlayStage(fallAt);
        RunSeconds(0.5);
        // Zero health kills the tower inside this call; the state is checked before any step has
        // run.
        tower().SetCurrHealthPoint(BigInt(0.0));
        EXPECT_EQ(tower().state(), UnitState::Dead) << fallAt;
        // Two waits are needed. `isFinished` is still false right after the fall, so waiting only
        // for it to be false would return at once, before the stage had been set up again.
        ASSERT_TRUE(RunUntil([&] { return map().isFinished; }, 3)) << fallAt;
        ASSERT_TRUE(RunUntil([&] { return !map().isFinished; }, 5)) << fallAt;
        EXPECT_EQ(map().stageNo(), back) << fallAt;
        EXPECT_EQ(tower().currHealthPoint().value, tower().maxHealthPoint().value) << fallAt;
        EXPECT_NE(map().portal(), nullptr) << fallAt;
        RunSeconds(0.5);
        EXPECT_NE(wizard().state(), UnitState::Dead) << fallAt;
    }
}

TEST_F(StageFlow, AClearIsIgnoredWhileTheTowerIsDownAndCountedOnceWhenReportedTwice) {
    Build();
    StartPlaying();
    PlayStage(24);
    tower().SetCurrHealthPoint(BigInt(0.0));
    // No step has run since the tower died, so the clear arrives while the fall is still being
    // handled. The fall wins: day 24 stays current and then leads back to 21, not on to 25.
    map().ClearStage();
    EXPECT_EQ(map().stageNo(), 24);
    ASSERT_TRUE(RunUntil([&] { return map().stageNo() == 21 && !map().isFinished; }, 5));

    // Two enemies dying in one frame both see an empty map.
    PlayStage(1000);
    // The first call counts the clear and finishes the stage; the second finds it finished and
    // must not add to the count.
    map().ClearStage();
    map().ClearStage();
    EXPECT_EQ(stages().GetClearCount(1000), 1);
}

TEST_F(StageFlow, EveryClearOfAThousandthDayEarnsOneMoreRewardStep) {
    Build();
    StartPlaying();
    const int steps = stages().GetFullCount(1000);
    ASSERT_GE(steps, 1);
    // One round more than there are steps, to show that the count stops at the top: with 3 steps
    // the rounds give 1, 2, 3 and 3. Each round jumps back to day 1000, because the previous clear
    // moved on to 1001.
    for (int clear = 1; clear <= steps + 1; ++clear) {
        PlayStage(1000);
        map().ClearStage();
        EXPECT_EQ(stages().GetClearCount(1000), std::min(clear, steps)) << clear;
        // 1001 restarts the whole game; the next round plays on the reloaded map.
        ASSERT_TRUE(
            RunUntil([&] { return UIBattleMap::instance() && !map().isFirst && !map().isFinished; }, 5));
        EXPECT_EQ(map().stageNo(), 1001);
    }
    // Nothing has been claimed in any round, so day 1000 is still the first one with a reward
    // waiting.
    EXPECT_EQ(stages().GetFirstRewardStage(), 1000);
}

TEST_F(StageFlow, EachStageSetUpRefreshesTheRewardPopupSoTheNewIconFollowsEarnedSteps) {
    Build();
    StartPlaying();
    UIStageRewardPopup* popup = ui().stageRewardPopup.get();
    ASSERT_NE(popup, nullptr) << "the main scene has no stage-reward popup";
    ASSERT_NE(map().rewardNewIcon.get(), nullptr);
    EXPECT_FALSE(map().rewardNewIcon->activeSelf());

    // Only the count changes here. The popup and the icon learn of it in the next stage set-up,
    // which is why PlayStage follows before they are checked.
    stages().AddClearCount(1000);  // a step earned, not claimed
    PlayStage(5);
    EXPECT_TRUE(popup->isNew());
    EXPECT_TRUE(map().rewardNewIcon->activeSelf());

    ui().OpenStageRewardPopup();
    auto* title = dynamic_cast<platform::Text*>(popup->stageNoText.get());
    ASSERT_NE(title, nullptr);
    // The days text brings its own leading space, so only the gap before the reward text is added
    // here.
    EXPECT_EQ(title->text, "1000" + Text("days") + " " + Text("StageReward"));
    popup->GetReward();
    // Claiming hides the icon at once, without a new set-up. The set-up of day 6 below then shows
    // that a refresh does not bring it back.
    EXPECT_FALSE(map().rewardNewIcon->activeSelf());
    PlayStage(6);
    EXPECT_FALSE(popup->isNew());
    EXPECT_FALSE(map().rewardNewIcon->activeSelf());
}

TEST_F(StageFlow, TheStageTitleIsTheNumberFollowedByTheDaysText) {
    Build();
    StartPlaying();
    auto* title = dynamic_cast<platform::Text*>(map().stageName.get());
    ASSERT_NE(title, nullptr);
    // The text carries its own spacing (" Day" in English, "일차" in Korean).
    EXPECT_EQ(title->text, "1" + Text("days"));
    // Pins the English text as well, so this line holds only while the game runs in English.
    EXPECT_EQ(title->text, "1 Day");
    PlayStage(57);
    EXPECT_EQ(title->text, "57" + Text("days"));
}

TEST_F(StageFlow, TheBestStageNeverFalls) {
    Build();
    StartPlaying();
    // Day 57 is cleared, which makes 58 the best. The fall on 58 leads back to 51 and the rebirth
    // to 1, and the best must stay 58 through both.
    PlayStage(57);
    map().ClearStage();
    EXPECT_EQ(player().maxStageNo(), 58);
    RunSeconds(0.2);
    tower().SetCurrHealthPoint(BigInt(0.0));
    ASSERT_TRUE(RunUntil([&] { return map().stageNo() == 51 && !map().isFinished; }, 5));
    EXPECT_EQ(player().maxStageNo(), 58);
    PlayStage(57);
    map().RebirthWizard(false);
    ASSERT_TRUE(RunUntil([&] { return UIBattleMap::instance() && !map().isFirst && !map().isFinished; }, 5));
    EXPECT_EQ(map().stageNo(), 1);
    EXPECT_EQ(player().maxStageNo(), 58);
}

TEST_F(StageFlow, FinalDayStaysTheFinalDay) {
    Build();
    StartPlaying();
    PlayStage(StageManagerBase::finalStageNo);
    // There is no day after this one: the clear keeps the stage number and the best stage as they
    // are, and the same day is then set up again with a portal.
    map().ClearStage();
    EXPECT_EQ(map().stageNo(), StageManagerBase::finalStageNo);
    EXPECT_EQ(player().maxStageNo(), StageManagerBase::finalStageNo);
    ASSERT_TRUE(RunUntil([&] { return !map().isFinished; }, 3));
    EXPECT_NE(map().portal(), nullptr);
}

TEST_F(StageFlow, RebirthAtFiftySevenPaysTheRewardOfFiftySixAndStartsAgain) {
    // Both rounds expect a rebirth count and a time stone count of exactly 1, so each Build has to
    // start without the data of the round before.
    for (bool isReset : {false, true}) {
        Build();
        StartPlaying();
        wizard().SetLevel(35);  // 3 ability points
        tower().SetLevel(20);
        // An amount above zero, so that the check for 0 after the rebirth shows the gold was
        // really taken.
        player().SetGold(BigInt(12345.0));
        PlayStage(57);
        const int used = wizard().usedAbilityPoint;
        map().RebirthWizard(isReset);
        ASSERT_TRUE(
            RunUntil([&] { return UIBattleMap::instance() && !map().isFirst && !map().isFinished; }, 5));
        EXPECT_EQ(map().stageNo(), 1);
        EXPECT_EQ(player().gold().value, 0);
        EXPECT_EQ(player().rebirthCount(), 1);
        // Day 57 was reached but not cleared, so 56 days are paid. The product is formed first and
        // cast afterwards, because EXPECT_EQ compares the doubles exactly and another order of
        // rounding could differ in the last digit.
        const double green = static_cast<double>(stages().greenGemRate * 56.0f);
        EXPECT_EQ(player().greenGem().value, green);
        EXPECT_EQ(wizard().level(), 1);
        EXPECT_EQ(tower().level(), 1);
        EXPECT_EQ(Stat("UseTimeStone", "Rebirth"), 1);
        // The points stay: kept as saved ones, or handed back with the abilities cleared.
        EXPECT_EQ(wizard().savedAbilityPoint, 3) << isReset;
        EXPECT_EQ(wizard().usedAbilityPoint, isReset ? 0 : used) << isReset;
        // The reward is shown after the restart.
        ASSERT_FALSE(ui().rewardViews.empty());
        // Looks at the last item of the latest view, so the green gems must come at the end of the
        // reward list.
        EXPECT_EQ(ui().rewardViews.back().back(), "GreenGem");
        EXPECT_TRUE(game->gameManager()->runeMgr()->rebirthRewards.empty());
    }
}

TEST_F(StageFlow, IdleRewardOnlyAfterMoreThanAnHourAndRebirthRewardsKeepWaiting) {
    struct Case {
        int awaySeconds;
        bool reward;
    };
    // Exactly one hour pays nothing, one second more does. Thirty hours show that the pay is not
    // cut off at a day: 108000 / 86400 is 1.25 days, times 5 makes 6.25 boss rewards.
    const Case cases[] = {{3600, false}, {3601, true}, {30 * 3600, true}};
    for (const Case& c : cases) {
        Build();
        StartPlaying();
        PlayStage(30);
        auto* runes = game->gameManager()->runeMgr();
        // Puts a rebirth reward in the queue by hand, to see whether InitBattle shows it or leaves
        // it waiting.
        auto* waiting = UIMoney::Create(MoneyType::GreenGem, BigInt(5.0));
        waiting->SetParent(runes);
        runes->rebirthRewards.emplace_back(waiting);
        const double gold = player().gold().value;
        const double expected = map().currBossReward().value * (c.awaySeconds / 86400.0) * 5;
        // The last play time is set and the calendar moved with no step between, so the time away
        // is exact. The 3600 and 3601 second cases depend on that.
        player().lastPlayTime = game->calendar().Now();
        game->calendar().Advance(platform::WallDuration::Seconds(c.awaySeconds));
        ui().idlePopups.clear();
        map().InitBattle(false);
        EXPECT_EQ(ui().idlePopups.size(), c.reward ? 1u : 0u) << c.awaySeconds;
        if (c.reward) {
            EXPECT_NEAR(player().gold().value - gold, expected, expected * 1e-9) << c.awaySeconds;
            // The idle popup goes first and the rebirth reward stays queued behind it; without an
            // idle reward the queue is emptied in the same call.
            EXPECT_EQ(runes->rebirthRewards.size(), 1u);
        } else {
            EXPECT_TRUE(runes->rebirthRewards.empty());
        }
    }
}

TEST_F(StageFlow, TapsBecomeWizardAttacksOnTheTicker) {
    Build();
    StartPlaying();
    PlayStage(2);
    // Three taps in one step are one attack.
    const int before = Stat("TouchCount");
    map().AddTouch();
    map().AddTouch();
    map().AddTouch();
    // Auto touch attacks on every second ticker step and makes four attacks a second, so a step
    // lasts 0.125 s. Running 0.2 s therefore includes at least one step, which takes all three
    // taps together and sets `touchCount` back to 0.
    RunSeconds(0.2);
    EXPECT_EQ(Stat("TouchCount"), before + 1);
    EXPECT_EQ(map().touchCount, 0);

    // A click anywhere on the battle screen is a tap.
    game->engine().input().QueueClick(platform::Vec2{700, 400});
    RunSeconds(0.2);
    EXPECT_EQ(Stat("TouchCount"), before + 2);

    // Auto touch taps every second step: four attacks a second without a tap.
    map().isAutoTouch = true;
    // Lets auto touch get going before the count starts. Ten seconds at four a second give 40; the
    // margin of 1 covers where the steps fall at either end.
    RunSeconds(0.3);
    const int start = Stat("TouchCount");
    RunSeconds(10.0);
    EXPECT_NEAR(Stat("TouchCount") - start, 40, 1);
    map().isAutoTouch = false;
    const int idle = Stat("TouchCount");
    RunSeconds(2.0);
    EXPECT_EQ(Stat("TouchCount"), idle);
}

TEST_F(StageFlow, ADungeonCountdownThatRunsOutMakesTheTowerFall) {
    Build();
    StartPlaying();
    PlayStage(34);
    // The dungeon state is set by hand and the timer is fed seconds directly. No frames run in
    // between, so the numbers are exact: 180 - 118.5 leaves 61.5, shown as 01:01 with the fraction
    // dropped.
    map().isInDungeon = true;
    map().remainTime = 180;
    const float worm = map().wormRemainTime;
    map().ProcessMapTimer(118.5f);
    EXPECT_FLOAT_EQ(map().remainTime, 61.5f);
    auto* timer = dynamic_cast<platform::Text*>(map().dungeonRemainTimer.get());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->text, "01:01");
    EXPECT_EQ(map().wormRemainTime, worm);  // the worm waits while a side stage runs
    // Leaves 0.5 s, and the tower must still stand. The next full second would take the time to
    // -0.5, but it stops at 0 and the tower falls.
    map().ProcessMapTimer(61.0f);
    EXPECT_NE(tower().state(), UnitState::Dead);
    map().ProcessMapTimer(1.0f);
    EXPECT_EQ(map().remainTime, 0);
    EXPECT_EQ(timer->text, "00:00");
    EXPECT_EQ(tower().state(), UnitState::Dead);
    ASSERT_TRUE(RunUntil([&] { return !map().isFinished && map().stageNo() == 31; }, 5));
    EXPECT_FALSE(map().isInDungeon);
}

TEST_F(StageFlow, PlayTimeAdvancesTheWormTimer) {
    Build();
    StartPlaying();
    // Runs on an ordinary day, since the worm timer stands still in a dungeon.
    const float worm = map().wormRemainTime;
    RunSeconds(5.05);
    EXPECT_NEAR(map().wormRemainTime, worm - 5, 1.0f);
}

TEST_F(StageFlow, ThePotionRefusesWithTheRightMessageAndCoolsDown) {
    Build();
    StartPlaying();
    UIPotion* potion = map().manaPotionView.get();
    ASSERT_NE(potion, nullptr);
    // The count stays 0 for all three refusals, which fixes the order of the checks: a cooldown
    // and a full mana bar are both reported ahead of the missing potion.
    potion->itemCount = 0;
    tower().SetCurrManaPoint(BigInt(0.0));
    EXPECT_EQ(map().UsePotion(potion), ActionResult::NothingToUse);
    potion->remainTime = 2;
    EXPECT_EQ(map().UsePotion(potion), ActionResult::CoolingDown);
    tower().SetCurrManaPoint(tower().maxManaPoint());
    potion->remainTime = 0;
    EXPECT_EQ(map().UsePotion(potion), ActionResult::AlreadyFull);
    // Compares the whole list, so each refusal must show exactly one message and nothing else may
    // have been shown since the start.
    EXPECT_EQ(ui().messages,
              (std::vector<std::string>{"PotionIsNeeded", "PotionCooldown", "ManaIsAlreadyFull"}));

    potion->remainTime = 2;
    map().RefreshPotionView();
    RunSeconds(1.0);
    EXPECT_NEAR(potion->remainTime, 1.0f, 0.05f);
    // Takes the run to 2.1 s against a cooldown of 2, so the time must stop at exactly 0 and not
    // go below.
    RunSeconds(1.1);
    EXPECT_EQ(potion->remainTime, 0);
}

// Hands out `due` rewards and counts down to 0 while doing so. A second request gets an empty
// list, so the map has to keep what it fetched or the rewards are lost.
struct DateRewards : SocialManagerBase {
    int due = 0;
    std::vector<UIItem*> GetDateReward() override {
        std::vector<UIItem*> out;
        for (; due > 0; --due) out.push_back(UIMoney::Create(MoneyType::RedGem, BigInt(10.0)));
        return out;
    }
};

TEST_F(StageFlow, DateRewardsWaitWhileAWindowAboveLevelOneIsOpen) {
    // The fixture applies this adjustment last, so the stub is the social manager of the built
    // game and the static_cast below holds.
    Build([](GameBuilder& b) { b.Manager<DateRewards>(); });
    StartPlaying();
    auto* social = static_cast<DateRewards*>(game->gameManager()->socialMgr());
    ui().rewardViews.clear();
    ui().topLevel = 2;
    social->due = 2;
    // The rewards are fetched but not shown, and both wait in `dateRewards`. Once the top window
    // is at level 1, the next check shows them together in one view.
    map().CheckDateReward();
    EXPECT_TRUE(ui().rewardViews.empty());
    EXPECT_EQ(map().dateRewards.size(), 2u);
    ui().topLevel = 1;
    map().CheckDateReward();
    ASSERT_EQ(ui().rewardViews.size(), 1u);
    EXPECT_EQ(ui().rewardViews[0].size(), 2u);
    EXPECT_TRUE(map().dateRewards.empty());
}

TEST_F(StageFlow, ShakeMovesTheMapAndPutsItBack) {
    Build();
    StartPlaying();
    ASSERT_NE(map().mapShaker.get(), nullptr);
    platform::Node* shaken = map().mapShaker->tweenTransform.get();
    ASSERT_NE(shaken, nullptr);
    const platform::Vec3 origin = shaken->localPosition;
    map().ShakeMap(0.3f);
    map().ShakeMap(0.3f);  // a second shake restarts from the same origin
    bool moved = false;
    // Ten steps end well inside the 0.3 s shake. The offset could be zero on a single frame, so a
    // move on any of them is enough.
    for (int i = 0; i < 10; ++i) {
        game->Step();
        moved = moved || shaken->localPosition.x != origin.x || shaken->localPosition.y != origin.y;
    }
    EXPECT_TRUE(moved);
    RunSeconds(0.5);
    // Compared exactly on purpose: even a tiny remainder would add up over many shakes and let the
    // map drift.
    EXPECT_EQ(shaken->localPosition.x, origin.x);
    EXPECT_EQ(shaken->localPosition.y, origin.y);
}

}  // namespace
}  // namespace runehold::scenario
