/*
 * Plays a whole game built on fakes through its life: the root and its managers, start-up, the
 * wait for an ad, background and return, restart, quit and analytics. Tests build the game first,
 * then move it with Step, Run or RunFor, and read the counters and lists that the fakes keep. Time
 * away is made by advancing the calendar by hand, while start-up, the ad wait and restart need
 * frames to run. Values that start-up reads, such as the stored version or the accepted terms,
 * must be set between Build() and the first frame.
 */
#include <gtest/gtest.h>

#include "battle/ObjectManager.h"
#include "core/Debugger.h"
#include "core/GameFakes.h"
#include "magic/BuffManager.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/Engine.h"

namespace runehold::testing {
namespace {

using platform::WallDuration;

// ---- the root and the registry

TEST_F(GameTest, RootMovesToThePersistentRootAndSetsUpTheDevice) {
    Build();
    EXPECT_TRUE(gm().IsDescendantOf(&game->engine().persistentRoot()));
    EXPECT_EQ(GAMEManager::instance(), &gm());
    auto& dev = game->services();
    EXPECT_EQ(dev.sleepTimeout, platform::AppServices::kNeverSleep);
    EXPECT_EQ(dev.targetFrameRate, 60);
    EXPECT_TRUE(dev.multiTouchEnabled);
    EXPECT_FALSE(dev.runInBackground);
    // No frame has run yet, so the one init must have happened during Build().
    EXPECT_EQ(static_cast<FakeLocalization*>(gm().locMgr())->inits, 1);
}

TEST_F(GameTest, SecondRootDestroysItselfAndTheFirstStays) {
    Build();
    // One frame runs first, so the rival arrives when the first root is already past its start.
    game->Step();
    // What a scene reload brings: another root with managers of its own.
    auto second = std::make_unique<GAMEManager>();
    // The child is attached before the root joins the scene, so it is in place when the root finds
    // that it comes second.
    auto* strayTime = second->AddChild<TimeManager>();
    // Refs turn empty when their object is destroyed, where raw pointers would dangle. They are
    // taken before the move below gives the root away.
    platform::Ref<GAMEManager> copy(second.get());
    platform::Ref<TimeManager> strayRef(strayTime);
    game->engine().sceneRoot().AddChild(std::move(second));
    // No Step lies between AddChild and these checks: the second root goes while it is being
    // added, and its child goes with it.
    EXPECT_FALSE(copy);
    EXPECT_FALSE(strayRef);
    game->Step();
    EXPECT_EQ(GAMEManager::instance(), &gm());
    // Losing the stray TimeManager must not disturb the lookup of the first root, and removing a
    // root must not count as quitting.
    EXPECT_NE(gm().timeMgr(), nullptr);
    EXPECT_EQ(game->services().quitRequests, 0);
}

TEST_F(GameTest, EveryManagerIsFoundUnderTheRootAndCached) {
    Build();
    GAMEManager& g = gm();
    EXPECT_NE(g.dataMgr(), nullptr);
    EXPECT_NE(g.objMgr(), nullptr);
    EXPECT_NE(g.buffMgr(), nullptr);
    EXPECT_NE(g.statMgr(), nullptr);
    EXPECT_NE(g.adsMgr(), nullptr);
    EXPECT_NE(g.socialMgr(), nullptr);
    EXPECT_NE(g.timeMgr(), nullptr);
    EXPECT_NE(g.soundMgr(), nullptr);
    EXPECT_NE(g.questMgr(), nullptr);
    EXPECT_NE(g.runeMgr(), nullptr);
    EXPECT_NE(g.locMgr(), nullptr);
    EXPECT_NE(g.stageMgr(), nullptr);
    EXPECT_NE(g.tutorialMgr(), nullptr);
    EXPECT_NE(g.player(), nullptr);
    EXPECT_NE(g.uiMgr(), nullptr);
    EXPECT_EQ(g.timeMgr(), g.timeMgr());
    // The static instance() calls and the root's lookups are two routes that must meet at the same
    // object.
    EXPECT_EQ(TimeManager::instance(), g.timeMgr());
    EXPECT_EQ(UIPlayer::instance(), g.player());
    EXPECT_TRUE(g.timeMgr()->IsDescendantOf(&g));
}

TEST_F(GameTest, BuffRulesReadTheWalletAndReachTheTimeManager) {
    Build();
    BuffHooks& hooks = gm().buffMgr()->hooks;
    player().InitElements();
    player().AddElement(ElementType::Ice, 1);
    ASSERT_TRUE(hooks.elementLevel);
    EXPECT_EQ(hooks.elementLevel(ElementType::Ice), 1);
    // Nothing was added to Fire, so an element that was only initialised reads level 0.
    EXPECT_EQ(hooks.elementLevel(ElementType::Fire), 0);
    ASSERT_TRUE(hooks.enableGameSpeedUp);
    hooks.enableGameSpeedUp();
    EXPECT_TRUE(time().enableAccelTimer());
    // The load count shows that the hook does the full switch to double speed, including its
    // settings, and not just a change of flag.
    EXPECT_EQ(data().acceleratorLoads, 1);
}

TEST_F(GameTest, ALookupAfterTheManagerIsGoneFindsItsReplacement) {
    Build();
    TimeManager* first = gm().timeMgr();
    // The lookup must notice the loss at once, without a frame in between. A pointer cached
    // earlier may not be handed out again, and first is not used after this line.
    first->Destroy();
    EXPECT_EQ(gm().timeMgr(), nullptr);
    auto* replacement = gm().AddChild<TimeManager>();
    EXPECT_EQ(gm().timeMgr(), replacement);
}

// ---- start-up

TEST_F(GameTest, StartUpWalksTheIntroThroughItsStates) {
    Build();
    // With an ad ready the ad wait ends at its first check. Without one it would take 3.3 s and
    // two frames would not reach Finish.
    ads().ready = true;
    game->Step();  // first frame: Start, Update
    EXPECT_EQ(intro().states, (std::vector<IntroState>{IntroState::Start, IntroState::Update}));
    EXPECT_TRUE(intro().activeSelf());
    game->Step();  // one frame later: Init, terms already accepted, an ad ready: Finish
    EXPECT_EQ(intro().states, (std::vector<IntroState>{IntroState::Start, IntroState::Update,
                                                       IntroState::Init, IntroState::Finish}));
    EXPECT_EQ(map().starts, 0) << "the battle waits for the tap on the intro";
    // Closing the intro starts the battle inside the call, so no Step is needed before the count
    // is read.
    intro().Close();
    EXPECT_EQ(map().starts, 1);
    EXPECT_TRUE(time().isPlayTimeRunning());
}

TEST_F(GameTest, TermsNotAcceptedKeepStartUpInInit) {
    Build();
    ads().ready = true;
    intro().termsAccepted = false;
    // Five seconds is longer than the 3.3 s an ad wait can last, so only the terms can be holding
    // the intro in Init. The zero asks show that the ad wait begins after the terms.
    game->RunFor(5.0);
    EXPECT_EQ(intro().introState, IntroState::Init);
    EXPECT_EQ(ads().asks, 0);
    intro().termsAccepted = true;
    game->RunFor(0.5);
    EXPECT_EQ(intro().introState, IntroState::Finish);
}

// A stored version text, and whether start-up should replace it with the current one.
struct VersionCase {
    const char* stored;
    bool updated;
};
class DataVersionTest : public GameTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(DataVersionTest, OlderStoredVersionsAreRecordedAsCurrent) {
    Build();
    // Set before the first frame, because the comparison happens in the Step below.
    data().storedVersion = GetParam().stored;
    game->Step();
    if (GetParam().updated)
        EXPECT_EQ(data().updates, std::vector<std::string>{"0.0"});
    else
        EXPECT_TRUE(data().updates.empty());
}

// The current version is 0.0. An equal or newer one is left alone, -0.5 is older and gets
// replaced, and abc, which is not a number, does not count as older.
INSTANTIATE_TEST_SUITE_P(Versions, DataVersionTest,
                         ::testing::Values(VersionCase{"0.0", false}, VersionCase{"-0.5", true},
                                           VersionCase{"1.0", false}, VersionCase{"abc", false}));

TEST_F(GameTest, FirstPlayShowsTheOpeningBeforeTheIntro) {
    Build([](GameBuilder& b) { b.FirstPlay(true); });
    // The fake's opening does not end while this is set, so start-up stays parked before the intro
    // however many frames run.
    ui().holdOpening = true;
    ads().ready = true;
    game->Run(10);
    EXPECT_EQ(ui().openings, 1);
    EXPECT_TRUE(intro().states.empty());
    EXPECT_TRUE(gm().isFirstPlay());
    // The opening ends: the flag is cleared, notifications scheduled, the intro starts.
    ui().holdOpening = false;
    ui().PlayOpening();
    game->Run(2);
    EXPECT_FALSE(gm().isFirstPlay());
    // The default of 1 makes a missing key fail here: the 0 must really have been written.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("IsFirstPlay", 1), 0);
    EXPECT_EQ(social().firstNotifications, 1);
    EXPECT_EQ(intro().introState, IntroState::Finish);
}

TEST_F(GameTest, LaterLaunchesSkipTheOpening) {
    Build();
    game->Step();
    EXPECT_EQ(ui().openings, 0);
    EXPECT_FALSE(intro().states.empty());
}

TEST_F(GameTest, FirstPlayFlagReadsSetOnlyForExactlyOne) {
    Build([](GameBuilder& b) { b.FirstPlay(true); });
    EXPECT_TRUE(gm().isFirstPlay());
    // The stored value is changed under a running game, so isFirstPlay() has to read it anew on
    // each of these calls.
    CryptedPlayerPrefs::SetInt("IsFirstPlay", 2);
    EXPECT_FALSE(gm().isFirstPlay());
    CryptedPlayerPrefs::DeleteKey("IsFirstPlay");
    EXPECT_TRUE(gm().isFirstPlay()) << "absent means a first play";
}

// ---- waiting for an ad

class WaitAdsTest : public GameTest {
  protected:
    // The start-up itself is held at the terms, so only this wait asks for ads.
    platform::SequenceHandle StartWait() {
        intro().termsAccepted = false;
        return gm().StartSequence(gm().WaitAdsLoaded());
    }
};

TEST_F(WaitAdsTest, EndsAtOnceWhenAnAdIsReady) {
    Build();
    ads().ready = true;
    // The sequence runs up to its first wait inside StartSequence. With an ad ready it never
    // waits, so it is over without a frame.
    auto h = StartWait();
    EXPECT_FALSE(gm().IsSequenceRunning(h));
    EXPECT_EQ(ads().asks, 1);
}

TEST_F(WaitAdsTest, GivesUpAfterElevenWaitsWithoutAnAd) {
    Build();
    auto h = StartWait();
    // Ten steps of 0.3f add up to just below 3, so there is an eleventh wait: 3.3 s in all.
    game->RunFor(3.25, 0.05);
    EXPECT_TRUE(gm().IsSequenceRunning(h));
    // The checks fall at 0, 0.3, 0.6 and so on up to 3.0 s, which makes eleven. The last wait ends
    // at 3.3 s without another ask, so the count stays at 11 below.
    EXPECT_EQ(ads().asks, 11);
    game->RunFor(0.05, 0.05);
    EXPECT_FALSE(gm().IsSequenceRunning(h));
    EXPECT_EQ(ads().asks, 11);
}

TEST_F(WaitAdsTest, EndsAtTheFirstCheckAfterAnAdArrives) {
    Build();
    auto h = StartWait();
    game->RunFor(1.0, 0.05);
    // The ad arrives between two checks, and the wait does not notice it until the next one.
    ads().ready = true;
    EXPECT_TRUE(gm().IsSequenceRunning(h));
    game->RunFor(0.2, 0.05);  // the check at 1.2 s
    EXPECT_FALSE(gm().IsSequenceRunning(h));
    // Asked at 0, 0.3, 0.6, 0.9 and 1.2 s.
    EXPECT_EQ(ads().asks, 5);
}

// Repeats the arithmetic of the wait on its own. Each float addition rounds, and after ten steps
// the sum is just under 3.0f, so the loop goes round once more. In exact arithmetic ten steps
// would do, and the wait would last 3.0 s instead of 3.3 s.
TEST(WaitAdsCounter, TenSinglePrecisionStepsStayBelowThree) {
    float dt = 0;
    int waits = 0;
    do {
        dt += 0.3f;
        ++waits;
    } while (dt < 3.0f);
    EXPECT_EQ(waits, 11);
}

// ---- background and return

TEST_F(GameTest, GoingToTheBackgroundAlwaysSaves) {
    Build();
    int pauses = 0;
    // The listener shows that onPause is raised along with the save, both before and after the
    // battle has started.
    time().onPause.push_back([&pauses] { ++pauses; });
    game->GoToBackground();  // still before the first frame: nothing has loaded
    EXPECT_EQ(data().saves, 1);
    StartPlaying();
    game->GoToBackground();
    EXPECT_EQ(data().saves, 2);
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(ui().idlePopups.empty());
}

TEST_F(GameTest, ComingBackBeforeTheBattleStartedNeitherRewardsNorSaves) {
    Build();
    game->Step();
    player().lastPlayTime = game->calendar().Now();
    // Five hours is far above the one-hour limit, so only the battle not having started can hold
    // the reward back.
    game->calendar().Advance(WallDuration::Hours(5));
    game->ComeBack();
    EXPECT_EQ(social().clears, 1);
    EXPECT_TRUE(ui().idlePopups.empty());
    EXPECT_EQ(map().dateChecks, 0);
    EXPECT_EQ(data().saves, 0);
}

// Seconds away by the calendar, negative when the clock was set back, and whether an idle reward
// is due.
struct AwayCase {
    double seconds;
    bool rewarded;
};
class ComeBackTest : public GameTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(ComeBackTest, IdleRewardOnlyStrictlyAboveOneHour) {
    Build();
    StartPlaying();
    player().lastPlayTime = game->calendar().Now();
    game->calendar().Advance(WallDuration::Seconds(GetParam().seconds));
    // The count so far is kept, so that only the check made by ComeBack is measured.
    const int datesBefore = map().dateChecks;
    game->ComeBack();
    EXPECT_EQ(social().clears, 1);
    // The two outcomes exclude each other: a reward brings a popup and a save but no date check,
    // and no reward brings the date check alone. For 43200 s, half a day, the popup shows 525 x
    // 0.5 x 5 = 1312.5 gold.
    if (GetParam().rewarded) {
        ASSERT_EQ(ui().idlePopups.size(), 1u);
        EXPECT_EQ(ui().idlePopups[0].first, RewardType::Gold);
        // The stage-1 boss reward (525) x days away x 5.
        EXPECT_DOUBLE_EQ(ui().idlePopups[0].second, 525.0 * (GetParam().seconds / 86400.0) * 5.0);
        EXPECT_EQ(data().saves, 1);
        EXPECT_EQ(map().dateChecks, datesBefore);
    } else {
        EXPECT_TRUE(ui().idlePopups.empty());
        EXPECT_EQ(data().saves, 0);
        EXPECT_EQ(map().dateChecks, datesBefore + 1);
    }
}

TEST_F(GameTest, ComingBackBeforeAnySaveWasLoadedCountsFromTheStart) {
    Build();
    StartPlaying();
    // lastPlayTime is left unset. Half an hour counted from the start stays below the limit, while
    // an unset date taken literally could look like a very long absence.
    game->calendar().Advance(WallDuration::Seconds(1800));
    game->ComeBack();
    EXPECT_TRUE(ui().idlePopups.empty());
    EXPECT_EQ(map().dateChecks, 1);
}

// 3600 s is the limit itself and earns nothing, 3601 s is the first whole second that does. At
// -7200 s the clock went back two hours, which is not above the limit either.
INSTANTIATE_TEST_SUITE_P(Absences, ComeBackTest,
                         ::testing::Values(AwayCase{60, false}, AwayCase{3600, false}, AwayCase{3601, true},
                                           AwayCase{43200, true}, AwayCase{-7200, false}));

// ---- restart

TEST_F(GameTest, RestartReloadsTheSceneAndStartsTheNewBattleMap) {
    Build();
    StartPlaying();
    player().SetGold(1234);
    // The old map dies with its scene, and the Ref shows this by turning empty. map() has to be
    // called again after the reload to reach the new one.
    platform::Ref<TestBattleMap> oldMap(&map());
    const auto loads = game->engine().sceneLoadCount();

    gm().RestartGame();
    EXPECT_FALSE(gm().isPlayable);
    EXPECT_EQ(ui().closedLevels, std::vector<int>{1});
    gm().RestartGame();  // refused while the first one runs

    // 0.45 s is just short of the wait and the next 0.1 s takes it past 0.5 s. The extra Step
    // gives the new scene a frame to start in.
    game->RunFor(0.45);
    EXPECT_EQ(game->engine().sceneLoadCount(), loads) << "the reload waits 0.5 s of game time";
    game->RunFor(0.1);
    game->Step();
    // Exactly one more load also proves that the second RestartGame left nothing queued.
    EXPECT_EQ(game->engine().sceneLoadCount(), loads + 1);
    EXPECT_FALSE(oldMap);
    EXPECT_TRUE(gm().isPlayable);
    EXPECT_EQ(map().starts, 1) << "the new battle map is started once";
    EXPECT_EQ(GAMEManager::instance(), &gm());
    EXPECT_DOUBLE_EQ(player().gold().value, 1234) << "managers keep their state";
}

TEST_F(GameTest, RestartWaitsInGameTime) {
    Build();
    StartPlaying();
    const auto loads = game->engine().sceneLoadCount();
    // At time scale 0 the frames still run but game time stands still, so two real seconds bring
    // the reload no closer and the game stays unplayable.
    game->engine().clock().SetTimeScale(0);
    gm().RestartGame();
    game->RunFor(2.0);
    EXPECT_EQ(game->engine().sceneLoadCount(), loads);
    EXPECT_FALSE(gm().isPlayable);
    game->engine().clock().SetTimeScale(1);
    // None of the 0.5 s had passed while time stood still, so the whole wait is still ahead here.
    game->RunFor(0.6);
    EXPECT_TRUE(gm().isPlayable);
}

// ---- quit

TEST_F(GameTest, QuitSavesAndLookupsYieldNothingAfterwards) {
    Build();
    StartPlaying();
    // The root is kept by pointer because instance() gives null after the quit. The object itself
    // stays alive, and its lookups are what go quiet.
    GAMEManager* root = &gm();
    gm().QuitGame();
    EXPECT_EQ(game->services().quitRequests, 1);
    game->Step();  // the platform reports the quit at the end of the frame
    EXPECT_TRUE(GAMEManager::appIsFinished());
    EXPECT_EQ(GAMEManager::instance(), nullptr);
    EXPECT_EQ(TimeManager::instance(), nullptr);
    EXPECT_EQ(ObjectManager::instance(), nullptr);
    EXPECT_EQ(UIPlayer::instance(), nullptr);
    EXPECT_EQ(root->timeMgr(), nullptr);
    EXPECT_EQ(root->tutorialMgr(), nullptr);
    EXPECT_EQ(root->uiMgr(), nullptr);
    // The component search walks the object tree, which still stands, and so reaches the fake
    // without the manager lookups.
    auto* dm = root->GetComponentInChildren<FakeDataManager>(true);
    ASSERT_NE(dm, nullptr);
    // The one save is from QuitGame. The platform's report of the quit adds no second one.
    EXPECT_EQ(dm->saves, 1);
    game->GoToBackground();  // nothing answers any more
    EXPECT_EQ(dm->saves, 1);
}

TEST_F(GameTest, ANewGameAfterAQuitStartsFresh) {
    Build();
    // The finished state is process-wide and outlives this game. The next Build has to clear it,
    // or instance() would go on giving null.
    game->Quit();
    EXPECT_EQ(GAMEManager::instance(), nullptr);
    Build();
    EXPECT_EQ(GAMEManager::instance(), &gm());
    EXPECT_NE(ObjectManager::instance(), nullptr);
}

// ---- debugger

TEST_F(GameTest, DebuggerForwardsOnlyListedTagsToAnalytics) {
    Build();
    // Log is static but obeys the list of this component, so the component must be in the scene
    // with its list set before the calls.
    auto* dbg = game->engine().sceneRoot().AddChild<Debugger>();
    dbg->_analyticsList = {"Purchase"};
    Debugger::Log("Purchase", "gem pack");
    Debugger::Log("Battle", "ignored");
    auto& events = game->services().recordedAnalytics.events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Purchase");
    // The tag becomes the name of the event, and the text travels as its single Message field.
    ASSERT_EQ(events[0].fields.size(), 1u);
    EXPECT_EQ(events[0].fields[0].first, "Message");
    EXPECT_EQ(events[0].fields[0].second, "gem pack");
}

TEST_F(GameTest, HeadlessDefaultsPlayWithoutAnyWindow) {
    // The builder's own stand-ins: no opening to watch, no terms, no ads (the wait gives up).
    game = GameBuilder().Build();
    GAMEManager& g = *game->gameManager();
    // Long enough for the 3.3 s ad wait and the first frames; a shorter run would find the intro
    // still in Init.
    game->RunFor(3.5);
    EXPECT_FALSE(g.isFirstPlay());
    auto* intro = g.uiMgr()->introRef.get();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->introState, IntroState::Finish);
    intro->Close();
    // isFirst turning false shows that closing the intro started the battle.
    EXPECT_FALSE(g.uiMgr()->battleMap()->isFirst);
}

}  // namespace
}  // namespace runehold::testing
