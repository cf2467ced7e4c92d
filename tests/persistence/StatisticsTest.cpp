/*
 * Checks the Statistics record by itself and then StatisticsManager, which sits between callers,
 * the record, its storage and the listeners. A record is three parallel lists keyed by id and
 * part. The manager loads its record on first use, so the storage has to be set before anything
 * else is called; after that, each kind of call reaches its own set of listener methods. A
 * Recorder turns those callbacks into text so that their order can be compared.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/GameTypes.h"
#include "persistence/PrefsFixture.h"
#include "persistence/Statistics.h"
#include "persistence/StatisticsManager.h"
#include "persistence/TestFolder.h"
#include "platform/Engine.h"

namespace runehold {
namespace {

TEST(Statistics, EmptyPartSumsEveryPart) {
    Statistics s;
    s.AddValue("KillMonster", "A", 1);
    s.AddValue("KillMonster", "A", 1);
    s.AddValue("KillMonster", "B", 1);
    // An empty part asks for the total over the id: 2 for A plus 1 for B gives 3, though there are
    // just two entries.
    EXPECT_EQ(s.GetValue("KillMonster", ""), 3);
    EXPECT_EQ(s.GetValue("KillMonster", "A"), 2);
    EXPECT_EQ(s.GetValue("KillMonster", "C"), 0);
    EXPECT_EQ(s.GetValue("KillBoss", ""), 0);
    EXPECT_EQ(s.size(), 2u);
}

TEST(Statistics, EmptyPartIsAnEntryOfItsOwn) {
    Statistics s;
    s.AddValue("UseTimeStone", "", 1);
    s.AddValue("UseTimeStone", "Rebirth", 1);
    EXPECT_EQ(s.size(), 2u);
    // GetIndex takes the empty part literally and finds that one entry, whereas GetValue with the
    // same arguments adds up both and returns 2.
    EXPECT_EQ(s.GetIndex("UseTimeStone", ""), 0);
    EXPECT_EQ(s.GetIndex("UseTimeStone", "Rebirth"), 1);
    EXPECT_EQ(s.GetIndex("UseTimeStone", "Accelerator"), -1);
    EXPECT_EQ(s.GetValue("UseTimeStone", ""), 2);
}

TEST(Statistics, EntriesKeepOrderOfFirstOccurrence) {
    Statistics s;
    s.AddValue("B", "", 1);
    s.SetValue("A", "x", 5, false);
    s.AddValue("B", "", 1);
    // Position i in all three lists describes one entry. The second add to B changes its value
    // from 1 to 2 in place and must not move or repeat it.
    EXPECT_EQ(s.dataIds, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(s.dataParts, (std::vector<std::string>{"", "x"}));
    EXPECT_EQ(s.dataValues, (std::vector<int32_t>{2, 5}));
}

TEST(Statistics, SetRaisesUnlessForced) {
    Statistics s;
    s.SetValue("MaxStage", "", 50, false);
    // Unforced, 30 is below the stored 50 and is ignored. Once forced down to 30, an unforced 31
    // counts as a raise again.
    s.SetValue("MaxStage", "", 30, false);
    EXPECT_EQ(s.GetValue("MaxStage", ""), 50);
    s.SetValue("MaxStage", "", 30, true);
    EXPECT_EQ(s.GetValue("MaxStage", ""), 30);
    s.SetValue("MaxStage", "", 31, false);
    EXPECT_EQ(s.GetValue("MaxStage", ""), 31);
}

TEST(Statistics, TotalsStopAtTheEndsOfTheRange) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    Statistics s;
    s.AddValue("TouchCount", "", max - 1);
    // The add would pass the limit by 4 and must stop at it instead of wrapping to a negative
    // number.
    s.AddValue("TouchCount", "", 5);
    EXPECT_EQ(s.GetValue("TouchCount", ""), max);
    s.AddValue("KillMonster", "A", max);
    // Each entry fits, but their sum does not, so the total over parts has to be held at the limit
    // as well.
    s.AddValue("KillMonster", "B", max);
    EXPECT_EQ(s.GetValue("KillMonster", ""), max);
    s.AddValue("Debt", "", std::numeric_limits<int32_t>::min());
    s.AddValue("Debt", "", -1);
    EXPECT_EQ(s.GetValue("Debt", ""), std::numeric_limits<int32_t>::min());
}

// Records every call, in order.
struct Recorder : StatisticsListener {
    std::vector<std::string> calls;
    void OnPlayTime(int32_t s) override { calls.push_back("time " + std::to_string(s)); }
    void OnStatisticAdded(std::string_view stat, std::string_view part, int32_t v) override {
        calls.push_back("quest " + std::string(stat) + "/" + std::string(part) + " " + std::to_string(v));
    }
    void OnAchievementAdd(std::string_view stat, std::string_view part, BigInt v) override {
        calls.push_back("achieve+ " + std::string(stat) + "/" + std::string(part) + " " +
                        std::to_string(static_cast<long long>(v.value)));
    }
    void OnAchievementSet(std::string_view stat, std::string_view part, int32_t v, bool force) override {
        // The suffix keeps forced and unforced sets apart when calls are compared as text.
        calls.push_back("achieve= " + std::string(stat) + "/" + std::string(part) + " " + std::to_string(v) +
                        (force ? " force" : ""));
    }
    void OnStatisticsInited() override { calls.push_back("inited"); }
};

class StatisticsManagerTest : public testing::PrefsTest {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        manager = engine.persistentRoot().AddChild<StatisticsManager>();
        // Has to come before any call that reads or adds, because the first of those loads from
        // this storage.
        manager->SetStorage(&storage);
        manager->AddListener(&recorder);
    }
    platform::Engine engine;
    testing::TestFolder folder;
    StatisticsStorage storage{folder.path()};
    StatisticsManager* manager = nullptr;
    Recorder recorder;
};

TEST_F(StatisticsManagerTest, EventsReachTimersQuestAndAchievementsInOrder) {
    manager->AddStatistics("PlayTime", "", 1);
    manager->AddStatistics("KillMonster", "Slime", 1);
    manager->SetStatistics("MaxWizardLevel", "", 12, false);
    manager->AddAchievementCount("GetGold", "Monster", BigInt(250));
    // The first add triggers the load, hence inited at the top. An add reaches the quests and then
    // the achievements, with the play time callback ahead of them for PlayTime; a set reaches the
    // achievements only.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{
                                  "inited",
                                  "time 1",
                                  "quest PlayTime/ 1",
                                  "achieve+ PlayTime/ 1",
                                  "quest KillMonster/Slime 1",
                                  "achieve+ KillMonster/Slime 1",
                                  "achieve= MaxWizardLevel/ 12",
                                  "achieve+ GetGold/Monster 250",
                              }));
    // Currency movements reach the achievements only, not the record.
    EXPECT_EQ(manager->GetStatistics("GetGold", ""), 0);
    EXPECT_EQ(manager->GetStatistics("KillMonster", ""), 1);
}

TEST_F(StatisticsManagerTest, InitialisesOnceOnFirstUse) {
    Statistics stored;
    stored.AddValue("KillBoss", "Golem", 4);
    storage.statisticsAreLoaded = true;
    storage.SaveStatistics(&stored);
    CryptedPlayerPrefs::Save();  // the store save the statistics go with
    // Closed again so that finding it true later proves the manager really loaded.
    storage.statisticsAreLoaded = false;

    EXPECT_FALSE(manager->isInited);
    EXPECT_EQ(manager->GetStatistics("KillBoss", ""), 4);
    EXPECT_TRUE(manager->isInited);
    EXPECT_TRUE(storage.statisticsAreLoaded);
    // A second initialisation must be a no-op: the count of inited entries below stays at 1.
    manager->InitStatistics();
    manager->AddStatistics("KillBoss", "Golem", 1);
    EXPECT_EQ(manager->GetStatistics("KillBoss", "Golem"), 5);
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "inited"), 1);
}

TEST_F(StatisticsManagerTest, ListenerRemovedDuringAnEventIsNotCalledAgain) {
    struct SelfRemoving : StatisticsListener {
        StatisticsManager* m;
        int calls = 0;
        void OnStatisticAdded(std::string_view, std::string_view, int32_t) override {
            ++calls;
            // Removes the listener while the manager is still delivering the event, so delivery
            // has to tolerate its list changing underneath. The second add must not reach it,
            // which leaves calls at 1.
            m->RemoveListener(this);
        }
    } self;
    self.m = manager;
    manager->AddListener(&self);
    manager->AddStatistics("CatchWorm", "", 1);
    manager->AddStatistics("CatchWorm", "", 1);
    EXPECT_EQ(self.calls, 1);
}

TEST_F(StatisticsManagerTest, SaveWritesTheRecordAndTheDataVersion) {
    // No flag is set by hand here: this first add loads the missing file as an empty record, and
    // that opens the guard SaveStatistics depends on.
    manager->AddStatistics("UpgradeTower", "", 3);
    manager->SaveStatistics();
    CryptedPlayerPrefs::Save();  // the store save the statistics go with
    EXPECT_EQ(CryptedPlayerPrefs::GetString("DataVersion", ""), "0.0");
    StatisticsStorage other(folder.path());
    EXPECT_EQ(other.LoadStatistics("").GetValue("UpgradeTower", ""), 3);
}

TEST_F(StatisticsManagerTest, IsANamedNodeType) {
    // Registration has to come first, since Create finds the type by its name. The cast gives null
    // both for a failed creation and for a wrong type.
    RegisterGameTypes();
    auto* made = engine.Create("StatisticsManager", &engine.persistentRoot());
    EXPECT_NE(dynamic_cast<StatisticsManager*>(made), nullptr);
}

}  // namespace
}  // namespace runehold
