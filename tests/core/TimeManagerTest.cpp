/*
 * Tests the clock side of the game: soft and hard pauses, the speed setting, the tick that counts
 * play time, and named dates. A soft pause only stops the play-time tick, while a hard pause also
 * sets the engine's time scale to 0. The chosen speed is kept apart from that scale, so it can be
 * restored. timeState and currTimeScale are static and shared between instances, which is why the
 * test without a game resets them at its end. The fixture starts with play already running.
 */
#include <gtest/gtest.h>

#include "game/MainScene.h"
#include "battle/UIBattleMap.h"
#include "core/GameFakes.h"
#include "persistence/StatisticsManager.h"
#include "platform/Engine.h"

namespace runehold::testing {
namespace {

using platform::WallDuration;
using platform::WallTime;

class TimeManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Build();
        StartPlaying();
    }
    float scale() { return game->engine().clock().timeScale(); }
    // The tick adds to this statistic, one for each second of game time.
    int playTime() { return gm().statMgr()->GetStatistics("PlayTime", ""); }
};

// ---- pauses

TEST_F(TimeManagerTest, SoftPausesNestOnlyByState) {
    EXPECT_FALSE(time().Play()) << "not paused";
    // The results tell whether the state changed. Pauses are not counted: after two calls of Pause
    // a single Play resumes.
    EXPECT_TRUE(time().Pause());
    EXPECT_FALSE(time().Pause());
    EXPECT_EQ(TimeManager::timeState, TimeState::Pause);
    EXPECT_FALSE(time().isPlayTimeRunning());
    EXPECT_FLOAT_EQ(scale(), 1) << "a soft pause leaves the game moving";
    EXPECT_TRUE(time().Play());
    EXPECT_FALSE(time().Play());
    EXPECT_TRUE(time().isPlayTimeRunning());
}

// full matters only together with accel: with the control off the speed is 1 either way.
struct SpeedCase {
    bool accel;
    bool full;
    float speed;
};
class SpeedTest : public TimeManagerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedTest, AccelTimerChoosesTheSpeedAndHardPlayRestoresIt) {
    const auto c = GetParam();
    time().SetEnableFullAccelTimer(c.full);
    // Called last, because it picks the speed from both settings.
    time().SetAccelTimer(c.accel);
    // currTimeScale keeps the chosen speed through the hard pause below, while the clock's own
    // scale drops to 0.
    EXPECT_EQ(TimeManager::currTimeScale, c.speed);
    EXPECT_EQ(scale(), c.speed);
    EXPECT_EQ(time().isAccelerated, c.accel);
    time().PauseHard();
    EXPECT_EQ(scale(), 0);
    EXPECT_EQ(TimeManager::timeState, TimeState::Pause);
    time().PlayHard();
    EXPECT_EQ(scale(), c.speed) << "the chosen speed comes back, not 1";
    EXPECT_EQ(TimeManager::timeState, TimeState::Play);
    // Turns real seconds into game seconds at the chosen speed: at triple speed 2 becomes 6, so a
    // game-time wait of 6 lasts 2 real seconds.
    EXPECT_FLOAT_EQ(time().GetUnscaledTime(2), 2 * c.speed);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTest,
                         ::testing::Values(SpeedCase{false, false, 1}, SpeedCase{false, true, 1},
                                           SpeedCase{true, false, 2}, SpeedCase{true, true, 3}));

TEST_F(TimeManagerTest, HardPauseWhileSoftPausedStillStopsTheClock) {
    time().Pause();
    // The state is already Pause here, so PauseHard may not return early because of it, or the
    // clock would run on. One PlayHard then ends both pauses.
    time().PauseHard();
    EXPECT_EQ(scale(), 0);
    time().PlayHard();
    EXPECT_EQ(scale(), 1);
    EXPECT_TRUE(time().isPlayTimeRunning());
}

// ---- speed availability

TEST_F(TimeManagerTest, DoubleSpeedBecomingAvailableLoadsTheSettingsAndAppliesThem) {
    time().SetAccelTimer(true);  // no double speed yet: the map keeps 1x
    EXPECT_EQ(scale(), 2) << "SetAccelTimer itself does not check availability";
    time().SetAccelTimer(false);
    time().SetEnableAccelTimer(true);
    EXPECT_EQ(data().acceleratorLoads, 1);
    ASSERT_FALSE(map().accelerations.empty());
    EXPECT_EQ(scale(), 1) << "the speed control was switched off";
    // The field is set directly, so the control reads as on without any speed being applied.
    time().isAccelerated = true;
    time().SetEnableAccelTimer(true);  // already available: nothing reloads
    EXPECT_EQ(data().acceleratorLoads, 1);
}

TEST_F(TimeManagerTest, FullAccelerationTakesEffectAtOnceWhenTheControlIsOn) {
    time().SetEnableAccelTimer(true);
    // No SetAccelTimer call was needed, so the control counts as on until it is switched off.
    EXPECT_EQ(scale(), 2);
    time().SetEnableFullAccelTimer(true);
    EXPECT_EQ(scale(), 3);
    EXPECT_TRUE(time().enableFullAccelTimer());
}

TEST_F(TimeManagerTest, FullAccelerationWaitsWhileTheControlIsOff) {
    time().SetEnableAccelTimer(true);
    time().SetAccelTimer(false);
    // Earlier calls have already been recorded, so the test looks for growth and not for an empty
    // list.
    const size_t calls = map().accelerations.size();
    time().SetEnableFullAccelTimer(true);
    EXPECT_EQ(map().accelerations.size(), calls);
    EXPECT_EQ(scale(), 1);
}

// ---- the play-time tick

TEST_F(TimeManagerTest, PlayTimeCountsGameSecondsAndStopsWhilePaused) {
    const int start = playTime();
    EXPECT_GE(start, 1) << "the first second is counted when play starts";
    // Frames of 0.25 s divide a second evenly, so the tenth tick falls within the run and the
    // count can be exact.
    game->RunFor(10.0, 0.25);
    EXPECT_EQ(playTime(), start + 10);

    time().Pause();
    game->RunFor(5.0, 0.25);
    EXPECT_EQ(playTime(), start + 10);
    time().Play();
    // Play may count a second at once, as starting play does, so the count is read again before
    // measuring.
    const int resumed = playTime();
    game->RunFor(3.0, 0.25);
    EXPECT_EQ(playTime(), resumed + 3);

    time().PauseHard();
    game->RunFor(5.0, 0.25);
    EXPECT_EQ(playTime(), resumed + 3);
}

TEST_F(TimeManagerTest, PlayTimeRunsFasterInRealTimeAtTripleSpeed) {
    time().SetEnableAccelTimer(true);
    time().SetEnableFullAccelTimer(true);
    const int start = playTime();
    game->RunFor(40.0, 0.25);  // 40 real seconds are 120 game seconds
    // Each frame is 0.75 game seconds here, so most ticks fall inside a frame, and still none may
    // be lost.
    EXPECT_EQ(playTime(), start + 120);
}

TEST_F(TimeManagerTest, PlayTimeKeepsToTheSecondWhateverTheFrameLength) {
    // Frames that do not divide a second must not make the clock lose time over a long run.
    for (double step : {0.3, 0.7, 1.5, 2.5}) {
        const int start = playTime();
        // The game clock is read instead of trusting 300, since frames of 0.7 s do not add up to
        // it exactly. The tolerance of 1 covers the unfinished second. With one tick per frame,
        // frames of 2.5 s would count only 120 in 300 s.
        const double from = game->engine().clock().time();
        game->RunFor(300.0, step);
        const double ran = game->engine().clock().time() - from;
        EXPECT_NEAR(playTime() - start, ran, 1.0) << "frames of " << step << " s";
    }
}

TEST_F(TimeManagerTest, StartGameTwiceRunsOneTick) {
    // Play was already running, so this is the second start and the next line the third. Two ticks
    // side by side would count 4 in the two seconds below.
    time().StartGame();
    time().StartGame();
    const int start = playTime();
    game->RunFor(2.0, 0.25);
    EXPECT_EQ(playTime(), start + 2);
}

TEST_F(TimeManagerTest, StartGameLeavesASoftPause) {
    time().Pause();
    time().StartGame();
    EXPECT_EQ(TimeManager::timeState, TimeState::Play);
    EXPECT_TRUE(time().isPlayTimeRunning());
}

// ---- named dates

TEST_F(TimeManagerTest, ANeverStoredDateIsNowAndStaysAbsent) {
    const WallTime now = game->calendar().Now();
    EXPECT_EQ(time().GetTimeData("RuneUnequipTime"), now);
    EXPECT_FALSE(time().ExistsTimeData("RuneUnequipTime"));
    // The answer of now is not remembered. If it were, the question three hours later would get
    // the old time back.
    EXPECT_FALSE(time().timeDataList.contains("RuneUnequipTime"));
    game->calendar().Advance(WallDuration::Hours(3));
    EXPECT_EQ(time().GetTimeData("RuneUnequipTime"), now + WallDuration::Hours(3));
}

TEST_F(TimeManagerTest, StoredDatesAreFetchedOnceAndKeptInMemory) {
    const WallTime first = WallTime::FromCivil(2025, 12, 24, 0, 0, 0);
    data().storedDates["FirstLogin"] = first;
    EXPECT_TRUE(time().ExistsTimeData("FirstLogin"));
    EXPECT_EQ(time().GetTimeData("FirstLogin"), first);
    // The first question brings the date into memory and the second is answered from there, so the
    // save is asked once for both calls.
    EXPECT_EQ(data().dateLookups.size(), 1u);
    EXPECT_EQ(time().timeDataList.at("FirstLogin"), first);
}

TEST_F(TimeManagerTest, AddedDatesReplaceOlderOnes) {
    const WallTime a = WallTime::FromCivil(2026, 1, 2, 10, 0, 0);
    const WallTime b = WallTime::FromCivil(2026, 1, 3, 10, 0, 0);
    // The save holds the older date, so a lookup that went there first would return a instead of
    // b.
    data().storedDates["DungeonDate0"] = a;
    time().AddTimeData("DungeonDate0", b);
    EXPECT_TRUE(time().ExistsTimeData("DungeonDate0"));
    EXPECT_EQ(time().GetTimeData("DungeonDate0"), b);
    EXPECT_TRUE(data().dateLookups.empty()) << "memory answers first";
}

TEST_F(TimeManagerTest, OnPauseIsRaisedOnlyWhenGoingToTheBackground) {
    int raised = 0;
    time().onPause.push_back([&raised] { ++raised; });
    game->ComeBack();
    EXPECT_EQ(raised, 0);
    game->GoToBackground();
    EXPECT_EQ(raised, 1);
}

// On the real battle map: every play-time second runs the map's worm timer, so the game speed runs it
// faster in real time.
TEST(TimeManagerOnTheMap, AtTripleSpeedTheWormComesAfterFortyRealSeconds) {
    GameBuilder b;
    b.FirstPlay(false);
    UseMainScene(b, DefaultAssetsDir());
    auto game = b.Build();
    // Gives the battle up to 600 frames to start, so a failure ends in the assertion below and not
    // in an endless loop. The intro is closed once, after a few frames of start-up.
    for (int i = 0; i < 600 && !(UIBattleMap::instance() && !UIBattleMap::instance()->isFirst); ++i) {
        game->Step();
        if (i == 10) game->gameManager()->uiMgr()->introRef->Close();
    }
    UIBattleMap* map = UIBattleMap::instance();
    ASSERT_TRUE(map && !map->isFirst);
    TimeManager& time = *game->gameManager()->timeMgr();
    time.SetEnableAccelTimer(true);
    time.SetEnableFullAccelTimer(true);
    time.SetAccelTimer(true);
    ASSERT_EQ(game->engine().clock().timeScale(), 3);

    // Start counting right after a tick, with a fresh timer.
    const float seen = map->wormRemainTime;
    // The remaining time changes with the play-time tick, so the loop stops in the frame where a
    // tick fell.
    for (int i = 0; i < 600 && map->wormRemainTime == seen; ++i) game->Step();
    map->wormRemainTime = 120;
    // 39.9 s at triple speed are 119.7 game seconds, so 119 ticks leave 1 of the 120. The next 0.2
    // s pass 120 game seconds, and the last tick restarts the timer.
    game->RunFor(39.9);
    EXPECT_GT(map->wormRemainTime, 0);
    EXPECT_LE(map->wormRemainTime, 1.0f);
    game->RunFor(0.2);
    EXPECT_GT(map->wormRemainTime, 119.0f) << "the timer ended and started again";
}

TEST(TimeManagerAlone, InstanceIsNullWithoutAGameManager) {
    // Clears whatever an earlier test left, so that no game manager is registered.
    GAMEManager::ResetProcessState();
    platform::Engine engine;
    auto* tm = engine.sceneRoot().AddChild<TimeManager>();
    EXPECT_EQ(TimeManager::instance(), nullptr);
    // Still usable on its own: pauses and speed need no registry.
    EXPECT_TRUE(tm->Pause());
    tm->SetAccelTimer(true);
    EXPECT_EQ(engine.clock().timeScale(), 2);
    // The static state was left paused and at double speed, which would carry over into later
    // tests.
    TimeManager::ResetClassState();
}

}  // namespace
}  // namespace runehold::testing
