/*
 * The overrides count calls or store arguments in public fields, which a test reads after driving
 * the game. GameTest ties them together: SetUp registers the scene types, Build creates a game
 * from the JSON scene and the fake managers, and StartPlaying takes that game through its
 * start-up. The accessors reach the fakes through the game manager, so Build has to come before
 * any of them.
 */
#pragma once
// Recording stand-ins for the managers and scene objects the core calls into, and a small fixture
// that builds a whole headless game with them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "core/MapHost.h"
#include "core/TimeManager.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
#include "economy/RewardType.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "persistence/StatisticsListener.h"
#include "platform/TypeRegistry.h"
#include "services/AdsManagerBase.h"
#include "services/LocalizationManagerBase.h"
#include "services/SocialManagerBase.h"

namespace runehold::testing {

struct FakeDataManager : DataManagerBase {
    int saves = 0;
    int acceleratorLoads = 0;
    // What GetDataVersion answers until UpdateData replaces it. Set it before start-up code reads
    // it to imitate older saved data.
    std::string storedVersion = "0.0";
    std::vector<std::string> updates;
    std::map<std::string, platform::WallTime> storedDates;
    std::vector<std::string> dateLookups;

    void SaveAllData() override { ++saves; }
    std::string GetDataVersion() override { return storedVersion; }
    // Stores the version as well as logging it, so a later GetDataVersion sees the update as done.
    void UpdateData(const std::string& v) override {
        updates.push_back(v);
        storedVersion = v;
    }
    // A name absent from storedDates sets exists to false and returns the engine calendar's
    // current time. Misses are logged in dateLookups too.
    platform::WallTime LoadTimeData(const std::string& name, bool& exists) override {
        dateLookups.push_back(name);
        auto it = storedDates.find(name);
        exists = it != storedDates.end();
        return exists ? it->second : engine().calendar().Now();
    }
    void LoadAccelerator() override { ++acceleratorLoads; }
};

// Not ready until a test says so. asks counts each query, also those answered with false.
struct FakeAds : AdsManagerBase {
    bool ready = false;
    int asks = 0;
    bool AdsIsReady(const std::string&) override {
        ++asks;
        return ready;
    }
};

struct FakeSocial : SocialManagerBase {
    int clears = 0;
    int firstNotifications = 0;
    void ClearNotifications() override { ++clears; }
    void SetFirstNotifications() override { ++firstNotifications; }
};

struct FakeLocalization : LocalizationManagerBase {
    int inits = 0;
    void Init() override { ++inits; }
};

struct FakeTutorials : TutorialManagerBase {
    std::vector<Tutorial> started;
    // Reports success without running anything; started keeps the tutorials in the order they were
    // requested.
    bool InitAndStartTutorial(Tutorial t) override {
        started.push_back(t);
        return true;
    }
};

// StartGame and AccelerateTime record first and then run the real MapHost code. The other three
// overrides only record, so nothing further happens on those calls.
struct TestBattleMap : MapHost {
    int starts = 0;
    int dateChecks = 0;
    int potionViews = 0;
    std::vector<int> openedRuneSlots;
    std::vector<bool> accelerations;
    void StartGame() override {
        ++starts;
        MapHost::StartGame();
    }
    void CheckDateReward() override { ++dateChecks; }
    void OpenWizardRuneSlot(int index) override { openedRuneSlots.push_back(index); }
    void RefreshPotionView() override { ++potionViews; }
    void AccelerateTime(bool accel) override {
        accelerations.push_back(accel);
        MapHost::AccelerateTime(accel);
    }
};

struct TestIntro : IntroBase {
    bool termsAccepted = true;
    std::vector<IntroState> states;
    // Logged before the base class acts, so if the base sets another state from inside this call,
    // states still lists them in call order.
    void SetState(IntroState s) override {
        states.push_back(s);
        IntroBase::SetState(s);
    }
    bool isCheckedTerms() override { return termsAccepted; }
};

struct TestUIManager : UIManagerBase {
    bool holdOpening = false;  // keep the opening "playing" instead of skipping it
    int openings = 0;
    std::vector<int> closedLevels;
    std::vector<std::pair<RewardType, double>> idlePopups;
    // Calls per menu, keyed by the names used in the overrides below. A menu that was never
    // refreshed has no entry, and reading it with [] gives 0.
    std::map<std::string, int> refreshes;
    std::vector<std::string> messages;
    void ShowInstantMessage(const std::string& key) override { messages.push_back(key); }
    void PlayOpening() override {
        ++openings;
        // With holdOpening set the base is not called, so the opening stays unfinished until the
        // test moves it on.
        if (!holdOpening) UIManagerBase::PlayOpening();
    }
    void CloseByLevel(int level) override { closedLevels.push_back(level); }
    // A null reward is logged as -1, which keeps it apart from a reward of 0.
    void OpenIdleRewardPopup(RewardType t, UIMoney* reward) override {
        idlePopups.emplace_back(t, reward ? reward->value().value : -1);
    }
    void RefreshTowerMenu() override { ++refreshes["Tower"]; }
    void RefreshMagicMenu() override { ++refreshes["Magic"]; }
    void RefreshApprenticeMenu() override { ++refreshes["Apprentice"]; }
    void RefreshRuneMenu() override { ++refreshes["Rune"]; }
    void RefreshDungeonMenu() override { ++refreshes["Dungeon"]; }
    // The bool argument is dropped; only the number of calls is kept.
    void RefreshElementView(bool) override { ++refreshes["Element"]; }
    void RefreshAutoTouchPopup() override { ++refreshes["AutoTouch"]; }
};

// What reaches the achievements.
struct AchievementLog : StatisticsListener {
    // Owns its strings, because the string_views passed to OnAchievementAdd need not outlive that
    // call.
    struct Add {
        std::string stat, part;
        double value;
    };
    std::vector<Add> adds;
    void OnAchievementAdd(std::string_view stat, std::string_view part, BigInt value) override {
        adds.push_back({std::string(stat), std::string(part), value.value});
    }
    // Sums the entries whose stat and part both match exactly. Without a match the total is 0, so
    // a misspelt name looks the same as no progress.
    double Total(std::string_view stat, std::string_view part) const {
        double t = 0;
        for (auto& a : adds)
            if (a.stat == stat && a.part == part) t += a.value;
        return t;
    }
};

// The names registered here are the ones kTestSceneJson gives as "type", so this has to run before
// a scene is built from it. A renamed type must change in both places.
inline void RegisterFakeTypes() {
    RegisterGameTypes();
    auto& reg = platform::TypeRegistry::Global();
    reg.Register<TestBattleMap>("TestBattleMap", "MapHost");
    reg.Register<TestIntro>("TestIntro", "IntroBase");
    reg.Register<TestUIManager>("TestUIManager", "UIManagerBase");
}

// The main scene of these tests: the recording window manager with its battle map and intro.
inline constexpr const char* kTestSceneJson = R"({
  "TestScene": {
    "type": "Node",
    "children": [
      { "name": "UIManager", "type": "TestUIManager",
        "fields": { "battleMap": "UIManager/BattleMap", "intro": "UIManager/Intro" },
        "children": [
          { "name": "BattleMap", "type": "TestBattleMap" },
          { "name": "Intro", "type": "TestIntro", "active": false }
        ] }
    ]
  }
})";

// A headless game with the recording stand-ins. Not a first play unless asked.
class GameTest : public ::testing::Test {
  protected:
    // gtest calls this before each test, so the registration is repeated on the same global
    // registry and has to tolerate that.
    void SetUp() override { RegisterFakeTypes(); }

    // Builds (without running a frame). `adjust` may change the builder first.
    Game& Build(std::function<void(GameBuilder&)> adjust = {}) {
        GameBuilder b;
        b.FirstPlay(false)
            .Templates(kTestSceneJson)
            .SceneTemplate("TestScene")
            .Manager<FakeDataManager>()
            .Manager<FakeAds>()
            .Manager<FakeSocial>()
            .Manager<FakeLocalization>()
            .Manager<FakeTutorials>();
        // Runs after the defaults are set, so adjust works on a complete builder. The test for an
        // empty function is needed because calling one throws.
        if (adjust) adjust(b);
        game.reset();  // games nest like engines: the old one goes first
        game = b.Build();
        // The reference is good until the next Build or the end of the test, as the fixture owns
        // the game.
        return *game;
    }

    GAMEManager& gm() { return *game->gameManager(); }
    // The casts here are unchecked. A test that uses adjust to install another manager type must
    // not call the accessor for the fake it replaced.
    FakeDataManager& data() { return *static_cast<FakeDataManager*>(gm().dataMgr()); }
    FakeAds& ads() { return *static_cast<FakeAds*>(gm().adsMgr()); }
    FakeSocial& social() { return *static_cast<FakeSocial*>(gm().socialMgr()); }
    FakeTutorials& tutorials() { return *static_cast<FakeTutorials*>(gm().tutorialMgr()); }
    TestUIManager& ui() { return *static_cast<TestUIManager*>(gm().uiMgr()); }
    TestBattleMap& map() { return *static_cast<TestBattleMap*>(ui().battleMap()); }
    // Reached through the window manager's intro field, which the scene JSON fills with the path
    // UIManager/Intro.
    TestIntro& intro() { return *static_cast<TestIntro*>(ui().introRef.get()); }
    UIPlayer& player() { return *gm().player(); }
    TimeManager& time() { return *gm().timeMgr(); }

    // Runs the start-up to the end and starts play, as a tap on the finished intro does.
    void StartPlaying() {
        // Set before the run, so that each AdsIsReady query made during start-up gets true.
        ads().ready = true;
        game->Run(3);
        intro().Close();
    }

    // Null until Build is called, and the accessors above dereference it without a check. Each
    // test has its own fixture object, so no game carries over to the next test.
    std::unique_ptr<Game> game;
};

}  // namespace runehold::testing
