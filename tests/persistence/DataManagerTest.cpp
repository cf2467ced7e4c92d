// The save data on a whole headless game: first-start defaults, what a full save writes and in which
// order, a save and load of everything into a second game, and bad stored values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/GameFakes.h"
#include "economy/UIChest.h"
#include "economy/UIPotion.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/DataManager.h"
#include "persistence/SaveSchema.h"
#include "persistence/StatisticsManager.h"
#include "persistence/StatisticsFile.h"
#include "persistence/StatisticsStorage.h"
#include "persistence/TestFolder.h"
#include "platform/MemoryKeyValueStore.h"
#include "support/RecordingStore.h"

namespace runehold::testing {
namespace {

using platform::WallDuration;
using platform::WallTime;
using Entries = platform::KeyValueStore::Entries;

// What the player's part of a save holds, to compare two games.
struct PlayerView {
    int rebirthCount = 0, maxStageNo = 0;
    double gold = 0, blueGem = 0, redGem = 0, greenGem = 0;
    // Name and item count of each stack, in the order of the player's list; the order takes part
    // in the comparison.
    std::vector<std::pair<std::string, int>> chests;
    int manaPotion = 0, freeAutoCount = 0;
    bool tripleGold = false;
    // Index 0 belongs to element 1, as View appends them from 1 to 4.
    std::vector<int> elementCounts, elementLevels;
    WallTime lastPlayTime;
    // Compares member by member and doubles exactly, so a NaN makes two views unequal. A new field
    // takes part by itself, but View has to fill it, or both sides will just hold its default.
    bool operator==(const PlayerView&) const = default;
};

// GoogleTest finds this overload by the argument type and uses it when a comparison fails.
// Elements appear as number, count and level, such as "e2:2/12".
void PrintTo(const PlayerView& v, std::ostream* os) {
    *os << "rebirth " << v.rebirthCount << " max " << v.maxStageNo << " gold " << v.gold << " blue "
        << v.blueGem << " red " << v.redGem << " green " << v.greenGem << " chests " << v.chests.size()
        << " mana " << v.manaPotion << " freeAuto " << v.freeAutoCount << " triple " << v.tripleGold
        << " last " << v.lastPlayTime.ToText() << " (" << v.lastPlayTime.micros << ")";
    for (auto& [kind, count] : v.chests) *os << " " << kind << "x" << count;
    for (size_t e = 0; e < v.elementCounts.size(); ++e)
        *os << " e" << e + 1 << ":" << v.elementCounts[e] << "/" << v.elementLevels[e];
}

PlayerView View(UIPlayer& p) {
    PlayerView v;
    v.rebirthCount = p.rebirthCount();
    v.maxStageNo = p.maxStageNo();
    v.gold = p.gold().value;
    v.blueGem = p.blueGem().value;
    v.redGem = p.redGem().value;
    v.greenGem = p.greenGem().value;
    // The list can hold null entries, and these are left out of the view.
    for (auto& c : p.chestList)
        if (c) v.chests.emplace_back(c->name(), c->itemCount);
    v.manaPotion = p.manaPotionCount();
    v.freeAutoCount = p.freeAutoCount();
    v.tripleGold = p.tripleGold();
    for (int e = 1; e <= 4; ++e) {
        v.elementCounts.push_back(p.GetElementCount(static_cast<ElementType>(e)));
        v.elementLevels.push_back(p.GetElementLevel(static_cast<ElementType>(e)));
    }
    v.lastPlayTime = p.lastPlayTime;
    return v;
}

// Keeps the reported scores in order, so a test can check both the values and how often a report
// was made.
struct ScoreSocial : FakeSocial {
    std::vector<int> scores;
    void ReportScore(int score) override { scores.push_back(score); }
};

class SaveDataTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterFakeTypes(); }

    // Entries come in by value, so Reopen can hand over the contents of the running game's store:
    // the copy exists before that game is destroyed. With an empty folder name, no data folder is
    // set.
    Game& Build(Entries entries = {}, std::string folder = {}) {
        GameBuilder b;
        b.FirstPlay(false)
            .Templates(kTestSceneJson)
            .SceneTemplate("TestScene")
            .StoreEntries(std::move(entries))
            .Manager<FakeAds>()
            .Manager<ScoreSocial>()
            .Manager<FakeLocalization>()
            .Manager<FakeTutorials>();
        if (!folder.empty()) b.DataFolder(folder);
        // The old game goes before the new one is made, because managers and player are reached
        // through global instances and two games must not share them.
        game.reset();
        game = b.Build();
        return *game;
    }
    // A second game on what the first one stored.
    Game& Reopen() { return Build(game->store().entries()); }

    // These look up the current instance at each call and so follow a Reopen. A reference kept
    // from before a Reopen points into the destroyed game.
    DataManager& data() { return *DataManager::instance(); }
    UIPlayer& player() { return *UIPlayer::instance(); }
    TimeManager& time() { return *TimeManager::instance(); }
    // The device clock that the tests move by hand. The clock the game itself reads,
    // engine().calendar(), can be ahead of it after the device clock was set back.
    WallTime now() { return game->calendar().Now(); }

    void AddChest(const std::string& kind, int count) {
        auto* c = player().AddChild<UIChest>();
        // The name of the chest object is its kind, and it is what View compares.
        c->SetName(kind);
        c->itemCount = count;
        player().AddChest(c);
    }

    // A loaded player with a value different from its default in every field.
    void FillPlayer() {
        // Loading comes first for two reasons: a save skips a player that was never loaded, and a
        // later load would overwrite the values set here.
        data().LoadPlayer();
        UIPlayer& p = player();
        p.SetRebirthCount(2);
        p.SetMaxStageNo(345);
        p.SetGold(BigInt(123456789.25));
        p.SetBlueGem(BigInt(77));
        p.SetRedGem(BigInt(12));
        p.SetGreenGem(BigInt(3));
        // The player sorts chests by rank and not by the order of these calls: the NormalChest is
        // added first but ends up last in the list.
        AddChest("NormalChest", 2);
        AddChest("OldChest", 3);
        AddChest("GoldChest", 1);  // unknown kinds rank with the old chest
        p.manaPotion->itemCount = 4;
        // The default is 1, so 0 is the value that shows whether it was stored.
        p.SetFreeAutoCount(0);
        p.SetTripleGold(true);
        // The player's arrays are indexed by the element number itself, from 1. Element 3 gets
        // count 3 and level 13.
        for (int e = 1; e <= 4; ++e) {
            p.elementCounts[e] = e;
            p.elementLevels[e] = 10 + e;
        }
    }

    std::unique_ptr<Game> game;
};

// ---- first start

TEST_F(SaveDataTest, AnEmptyStoreLoadsTheFirstStartDefaults) {
    Build();
    data().LoadPlayer();
    PlayerView v = View(player());
    EXPECT_EQ(v.gold, 600);
    EXPECT_EQ(v.maxStageNo, 1);
    EXPECT_EQ(v.rebirthCount, 0);
    EXPECT_EQ(v.blueGem + v.redGem + v.greenGem, 0);
    EXPECT_TRUE(v.chests.empty());
    EXPECT_EQ(v.manaPotion, 0);
    EXPECT_EQ(v.freeAutoCount, 1);
    EXPECT_FALSE(v.tripleGold);
    EXPECT_EQ(v.elementLevels, std::vector<int>(4, 0));
    // Without a stored date the last play is now, so a first start has no time away behind it.
    EXPECT_EQ(v.lastPlayTime, now());
    EXPECT_TRUE(data().playerIsLoaded);

    time().SetEnableAccelTimer(true);  // loads the speed settings
    EXPECT_TRUE(time().isAccelerated);
    EXPECT_FALSE(time().enableFullAccelTimer());
}

TEST_F(SaveDataTest, DataVersionIsStoredOnFirstAskAndRecordedOnUpdate) {
    Build();
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("DataVersion"));
    EXPECT_EQ(data().GetDataVersion(), "0.0");
    // Asking for the version has written the default to the store, where the check before the
    // question found nothing.
    EXPECT_EQ(CryptedPlayerPrefs::GetString("DataVersion", ""), "0.0");
    data().UpdateData("0.3");
    EXPECT_EQ(data().GetDataVersion(), "0.3");
}

TEST_F(SaveDataTest, StartUpRecordsTheCurrentVersionOverAnOlderOne) {
    Build();
    // Older than "0.0", so the start-up has a reason to replace it.
    CryptedPlayerPrefs::SetString("DataVersion", "-1.5");
    static_cast<FakeAds*>(game->gameManager()->adsMgr())->ready = true;
    game->Run(3);
    EXPECT_EQ(CryptedPlayerPrefs::GetString("DataVersion", ""), "0.0");
}

TEST_F(SaveDataTest, TheBattleStartLoadsThePlayer) {
    Build();
    // Different from the first-start 600, so the check below can tell a loaded value from a
    // default.
    CryptedPlayerPrefs::SetBigInt("Gold", BigInt(4242));
    static_cast<FakeAds*>(game->gameManager()->adsMgr())->ready = true;
    game->Run(3);
    EXPECT_FALSE(data().playerIsLoaded) << "not while the intro is open";
    // No frame runs after this, so closing the intro has to bring about the load within the call
    // itself.
    game->gameManager()->uiMgr()->introRef->Close();
    EXPECT_TRUE(data().playerIsLoaded);
    EXPECT_DOUBLE_EQ(player().gold().value, 4242);
}

// ---- load guards: a save before the load writes nothing of the entity

TEST_F(SaveDataTest, ASaveBeforeAnyLoadWritesOnlyTheNamedDates) {
    Build();
    time().AddTimeData("FirstLogin", WallTime::FromCivil(2025, 12, 24, 8, 30, 15));
    // Taken after AddTimeData on purpose: had that call written the date already, it would be in
    // this snapshot and the count below would be 0 instead of 1.
    Entries before = game->store().entries();
    data().SaveAllData();
    Entries after = game->store().entries();
    // Drops every name that existed before the save, which leaves only the entries the save added.
    for (auto& [name, value] : before) after.erase(name);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.begin()->first, CryptedPlayerPrefs::StoredName("FirstLogin"));
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("Gold"));
}

TEST_F(SaveDataTest, AFullSaveReachesTheDevice) {
    Build();
    auto& store = static_cast<platform::MemoryKeyValueStore&>(game->store());
    // Counted from here because building the game may already have saved. However many keys a full
    // save writes, the store itself is saved once.
    const int saves = store.saveCount();
    data().SaveAllData();
    EXPECT_EQ(store.saveCount(), saves + 1);
    EXPECT_TRUE(data().lastSaveSucceeded());
    store.FailSaves("disk full");
    data().SaveAllData();
    EXPECT_FALSE(data().lastSaveSucceeded());
}

TEST_F(SaveDataTest, EveryPlayerSaveReportsTheHighestStage) {
    Build();
    auto& social = static_cast<ScoreSocial&>(*game->gameManager()->socialMgr());
    data().SaveAllData();
    EXPECT_TRUE(social.scores.empty()) << "nothing loaded, nothing saved";
    data().LoadPlayer();
    player().SetMaxStageNo(88);
    data().SaveAllData();
    // One save gives exactly one report; the save before the load added none.
    EXPECT_EQ(social.scores, std::vector<int>{88});
}

// ---- the order of a full save

TEST_F(SaveDataTest, PlayerKeysAreWrittenInTheirFixedOrderAfterTheDates) {
    Build();
    data().LoadPlayer();
    AddChest("OldChest", 2);
    time().AddTimeData("FirstLogin", now());
    // The recorder starts with a copy of the game's entries and is put in after the load, so it
    // records only the writes of the save below.
    auto recording = std::make_shared<RecordingStore>(game->store().entries());
    CryptedPlayerPrefs::SetStore(recording);
    data().SaveAllData();

    // One chest stack gives one pair, Chest0 and ChestCount0, after the number of stacks. Keys are
    // spelled as they are stored, "IsAcceled" included: the stored name is a digest of the
    // spelling, so another one would no longer find existing entries.
    std::vector<std::string> expected = {
        "FirstLogin",  "RebirthCount", "MaxStageNo",      "Gold",          "BlueGem",    "RedGem",
        "GreenGem",    "StageNo",      "WormTimer",       "AutoTimer",     "ChestCount", "Chest0",
        "ChestCount0", "ManaPotion",   "ManaPotionDelay", "LastSavedDate", "AdsLevel",   "AdsCount",
        "AutoLevel",   "AutoCount",    "FreeAutoCount",   "TripleGold",    "IsAcceled",  "EnableFullAccel"};
    for (int e = 1; e <= 4; ++e) {
        expected.push_back("ElementCount" + std::to_string(e));
        expected.push_back("ElementLevel" + std::to_string(e));
    }
    // The clock guard's mark follows the fixed order.
    expected.push_back("LatestClockTime");
    // The recorder sees the digests and not the readable keys, so the expected list is translated
    // the same way.
    std::vector<std::string> names;
    for (auto& k : expected) names.push_back(CryptedPlayerPrefs::StoredName(k));
    EXPECT_EQ(recording->writes, names);
}

// ---- a save and a load of everything saved

TEST_F(SaveDataTest, EverythingSavedComesBackInTheNextGame) {
    Build();
    FillPlayer();
    const WallTime firstLogin = WallTime::FromCivil(2025, 12, 24, 8, 30, 15);
    const WallTime unequip = WallTime::FromCivil(2026, 1, 1, 0, 0, 1);
    time().AddTimeData("FirstLogin", firstLogin);
    time().AddTimeData("RuneUnequipTime", unequip);
    // Enabling loads the speed settings and has to come first, or the load would replace the two
    // values set after it. Both are the opposite of their defaults, which are accelerated and no
    // full acceleration.
    time().SetEnableAccelTimer(true);
    time().SetAccelTimer(false);
    time().SetEnableFullAccelTimer(true);
    data().SaveAllData();
    // Taken after the save, because the save moves lastPlayTime to the present.
    PlayerView saved = View(player());
    EXPECT_EQ(saved.lastPlayTime, now());  // the save is the last play

    game->calendar().Advance(WallDuration::Hours(5));
    Reopen();
    // The new game's clock is put five hours past the save. A lost date would read as now and so
    // differ from the saved one.
    game->calendar().Set(saved.lastPlayTime + WallDuration::Hours(5));
    data().LoadPlayer();
    EXPECT_EQ(View(player()), saved);
    EXPECT_EQ(player().chestList.back()->name(), "NormalChest");  // the one on show
    EXPECT_EQ(time().GetTimeData("FirstLogin"), firstLogin);
    EXPECT_EQ(time().GetTimeData("RuneUnequipTime"), unequip);
    // The new game reads its speed settings at this call, so the two checks have to follow it.
    time().SetEnableAccelTimer(true);
    EXPECT_FALSE(time().isAccelerated);
    EXPECT_TRUE(time().enableFullAccelTimer());
}

// ---- saves between the fixed moments, and saves that fail

TEST_F(SaveDataTest, PlayIsSavedOnATimerOfRealTime) {
    Build();
    data().LoadPlayer();
    auto& memory = static_cast<platform::MemoryKeyValueStore&>(game->store());
    const int before = memory.saveCount();
    // Stops one second short of the period. The two seconds after it end one second past the first
    // autosave, so the next full period contains exactly one more.
    game->RunFor(DataManager::kAutosaveSeconds - 1);
    EXPECT_EQ(memory.saveCount(), before);
    game->RunFor(2);
    EXPECT_EQ(memory.saveCount(), before + 1);
    // Paused game time does not stop it.
    time().PauseHard();
    game->RunFor(DataManager::kAutosaveSeconds);
    EXPECT_EQ(memory.saveCount(), before + 2);
}

TEST_F(SaveDataTest, AFailedSaveIsShownAndTriedAgainUntilItWorks) {
    Build();
    data().LoadPlayer();
    auto& memory = static_cast<platform::MemoryKeyValueStore&>(game->store());
    auto& ui = static_cast<TestUIManager&>(*game->gameManager()->uiMgr());
    memory.FailSaves("disk full");
    data().SaveAllData();
    EXPECT_FALSE(data().lastSaveSucceeded());
    EXPECT_NE(data().lastSaveError().find("disk full"), std::string::npos) << data().lastSaveError();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"SaveFailed"});
    // Failed attempts count as well, so the retry shows up as one more even though it fails again.
    const int tries = memory.saveCount();
    // The half second puts the run safely past one retry but not as far as a second one.
    game->RunFor(DataManager::kRetrySeconds + 0.5);
    EXPECT_EQ(memory.saveCount(), tries + 1);
    EXPECT_EQ(ui.messages.size(), 2u);
    memory.FailSaves("");
    game->RunFor(DataManager::kRetrySeconds + 0.5);
    EXPECT_TRUE(data().lastSaveSucceeded());
    // A total that the later success does not reset: the first save and one retry failed. The
    // success itself shows no message.
    EXPECT_EQ(data().failedSaves(), 2);
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(SaveDataTest, StatisticsThatCannotBeWrittenFailTheSave) {
    TestFolder folder;
    Build({}, folder.path());
    data().LoadPlayer();
    // Gives the game loaded statistics, so that the save has something to write to the folder.
    game->gameManager()->statMgr()->AddStatistics("PlayTime", "", 1);
    // A folder where the statistics file should be.
    std::filesystem::create_directories(folder.File("TotalData.stat.tmp." + std::to_string(getpid())));
    // The directory occupies the temporary name used by this process, so the statistics cannot be
    // written. The preference store works as usual, and the save still has to count as failed.
    data().SaveAllData();
    EXPECT_FALSE(data().lastSaveSucceeded());
    EXPECT_NE(data().lastSaveError().find("statistics"), std::string::npos) << data().lastSaveError();
}

// ---- the clock guard

TEST_F(SaveDataTest, AClockSetBackAndForwardPaysTheIdleRewardOnlyOnce) {
    // The game's clock never runs behind the latest time it has seen. Two hours away pay once and
    // leave it at start + 2 h. With the device back at the start it stays there, so going from 0 h
    // to 2 h a second time counts as no time away.
    Build();
    data().LoadPlayer();
    game->gameManager()->uiMgr()->battleMap()->StartGame();
    auto& ui = static_cast<TestUIManager&>(*game->gameManager()->uiMgr());
    const WallTime start = now();
    game->GoToBackground();
    game->calendar().Set(start + WallDuration::Hours(2));
    game->ComeBack();
    ASSERT_EQ(ui.idlePopups.size(), 1u);
    // Back to the start, a save, and forward again: nothing more is due.
    game->calendar().Set(start);
    // The device says start, but the game still reads the later time it has already seen.
    EXPECT_EQ(game->engine().calendar().Now(), start + WallDuration::Hours(2));
    game->GoToBackground();
    game->calendar().Set(start + WallDuration::Hours(2));
    game->ComeBack();
    EXPECT_EQ(ui.idlePopups.size(), 1u);
    // The mark is kept with the save: a new run with the clock back sees no earlier time either.
    data().SaveAllData();
    Reopen();
    game->calendar().Set(start);
    data().LoadPlayer();
    EXPECT_EQ(game->engine().calendar().Now(), start + WallDuration::Hours(2));
    // The second save was made while the device clock stood at start + 2 h, and the load must not
    // pull that date back to the earlier device time.
    EXPECT_EQ(player().lastPlayTime, start + WallDuration::Hours(2));
}

TEST_F(SaveDataTest, TestModeBalancesAreNotSaved) {
    Build();
    game->gameManager()->testMode = true;
    game->services().developmentEnvironment = true;
    data().LoadPlayer();
    player().SetGold(BigInt(700));
    player().SetRedGem(BigInt(5));
    // The getter returns the inflated test balance, while the save has to take the 700 and 5 set
    // above.
    ASSERT_GT(player().gold().value, 1e30);  // what test mode shows
    data().SaveAllData();
    EXPECT_DOUBLE_EQ(CryptedPlayerPrefs::GetBigInt("Gold", -1).value, 700);
    EXPECT_DOUBLE_EQ(CryptedPlayerPrefs::GetBigInt("RedGem", -1).value, 5);
}

TEST_F(SaveDataTest, SpeedSettingsNeverLoadedAreWrittenBackAsStored) {
    Build();
    data().LoadPlayer();
    // Stores 0 for IsAcceled and 1 for EnableFullAccel, each the opposite of the default, so
    // defaults written by the second run would be noticed.
    time().SetEnableAccelTimer(true);
    time().SetAccelTimer(false);
    time().SetEnableFullAccelTimer(true);
    data().SaveAllData();

    // Double speed is not available yet in this run: the time manager's defaults must not win.
    Reopen();
    data().LoadPlayer();
    data().SaveAllData();
    // The fallback -1 is neither flag value, so a deleted entry would fail here too.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("IsAcceled", -1), 0);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("EnableFullAccel", -1), 1);
}

TEST_F(SaveDataTest, ValuesWithoutAnOwnerYetSurviveASave) {
    Build();
    // Written before the load, since the load has to pick these values up for the save to give
    // them back. A full save writes all four keys, so values not carried along would be replaced
    // by defaults.
    CryptedPlayerPrefs::SetFloat("WormTimer", 33.5f);
    CryptedPlayerPrefs::SetInt("AdsLevel", 4);
    CryptedPlayerPrefs::SetInt("AutoCount", 9);
    CryptedPlayerPrefs::SetInt("StageNo", 57);
    data().LoadPlayer();
    data().SaveAllData();
    EXPECT_FLOAT_EQ(CryptedPlayerPrefs::GetFloat("WormTimer", 0), 33.5f);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("AdsLevel", 0), 4);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("AutoCount", 0), 9);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 0), 57);
}

// ---- bad stored values: each reads as its default and nothing else is lost

struct BadValue {
    const char* name;
    // Damages the stored entries of the second game after it was built and before it loads the
    // player.
    std::function<void()> spoil;
    // Turns the view of the saved player into the one expected after the damage. It changes only
    // the spoiled field, so any other difference fails the test. The time is for dates, whose
    // default is the present.
    std::function<void(PlayerView&, WallTime now)> asDefault;
};

void PrintTo(const BadValue& b, std::ostream* os) {
    *os << b.name;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class BadValueTest : public SaveDataTest, public ::testing::WithParamInterface<BadValue> {};

// Puts text into the store without encrypting it, but under the digest name, so the getters find
// it and have to deal with it.
void SetRaw(std::string_view key, std::string_view value) {
    CryptedPlayerPrefs::store().SetString(CryptedPlayerPrefs::StoredName(key), value);
}

TEST_P(BadValueTest, ReadsAsTheDefaultAndLosesNothingElse) {
    Build();
    FillPlayer();
    data().SaveAllData();
    PlayerView expected = View(player());
    Reopen();
    // Separates the present from the saved date. Without this, a date that fell back to now could
    // look the same as one that was read correctly.
    game->calendar().Advance(WallDuration::Hours(2));
    GetParam().spoil();
    data().LoadPlayer();
    // Runs after the load, and the clock stands still in between, so now() is the time the load
    // used.
    GetParam().asDefault(expected, now());
    EXPECT_EQ(View(player()), expected);
}

// Values out of range fall back to the default and are not cut to the nearest limit: a highest
// stage of 20001 gives 1, not 20000. For chests the damage stays as local as it can: a bad number
// of stacks loses the list, while a stack without a kind or with a count of 0 loses only itself.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, BadValueTest,
    ::testing::Values(
        BadValue{"TamperedGold", [] { SetRaw("Gold", "AAAA"); },
                 [](PlayerView& v, WallTime) { v.gold = 600; }},
        BadValue{"EditedGold",
                 [] {
                     // Changes one base64 character within the first cipher block. The test on the
                     // old character makes sure that it really changes, as writing an 'A' over an
                     // 'A' would leave the entry valid.
                     std::string raw =
                         CryptedPlayerPrefs::store().GetString(CryptedPlayerPrefs::StoredName("Gold"));
                     raw[3] = raw[3] == 'A' ? 'B' : 'A';
                     SetRaw("Gold", raw);
                 },
                 [](PlayerView& v, WallTime) { v.gold = 600; }},
        BadValue{"NegativeGold", [] { CryptedPlayerPrefs::SetBigInt("Gold", BigInt(-5)); },
                 [](PlayerView& v, WallTime) { v.gold = 600; }},
        BadValue{"NaNGreenGem", [] { CryptedPlayerPrefs::SetBigInt("GreenGem", BigInt(kNaN)); },
                 [](PlayerView& v, WallTime) { v.greenGem = 0; }},
        BadValue{"NaNBlueGem", [] { CryptedPlayerPrefs::SetString("BlueGem", "NaN"); },
                 [](PlayerView& v, WallTime) { v.blueGem = 0; }},
        BadValue{"NotANumberRebirth", [] { CryptedPlayerPrefs::SetString("RebirthCount", "two"); },
                 [](PlayerView& v, WallTime) { v.rebirthCount = 0; }},
        BadValue{"NegativeRebirth", [] { CryptedPlayerPrefs::SetInt("RebirthCount", -1); },
                 [](PlayerView& v, WallTime) { v.rebirthCount = 0; }},
        BadValue{"HighestStageZero", [] { CryptedPlayerPrefs::SetInt("MaxStageNo", 0); },
                 [](PlayerView& v, WallTime) { v.maxStageNo = 1; }},
        BadValue{"HighestStageBeyondTheLast", [] { CryptedPlayerPrefs::SetInt("MaxStageNo", 20001); },
                 [](PlayerView& v, WallTime) { v.maxStageNo = 1; }},
        BadValue{"NegativeChestCount", [] { CryptedPlayerPrefs::SetInt("ChestCount", -3); },
                 [](PlayerView& v, WallTime) { v.chests.clear(); }},
        BadValue{"HugeChestCount", [] { CryptedPlayerPrefs::SetInt("ChestCount", 2000000000); },
                 [](PlayerView& v, WallTime) { v.chests.clear(); }},
        BadValue{"ChestWithoutKind", [] { CryptedPlayerPrefs::SetString("Chest0", ""); },
                 [](PlayerView& v, WallTime) { v.chests.erase(v.chests.begin()); }},
        BadValue{"EmptyChestStack", [] { CryptedPlayerPrefs::SetInt("ChestCount1", 0); },
                 [](PlayerView& v, WallTime) { v.chests.erase(v.chests.begin() + 1); }},
        BadValue{"NegativeManaPotions", [] { CryptedPlayerPrefs::SetInt("ManaPotion", -4); },
                 [](PlayerView& v, WallTime) { v.manaPotion = 0; }},
        BadValue{"NegativeFreeAutoCount", [] { CryptedPlayerPrefs::SetInt("FreeAutoCount", -1); },
                 [](PlayerView& v, WallTime) { v.freeAutoCount = 1; }},
        BadValue{"FlagOtherThanOne", [] { CryptedPlayerPrefs::SetInt("TripleGold", 2); },
                 [](PlayerView& v, WallTime) { v.tripleGold = false; }},
        BadValue{"NegativeElementLevel", [] { CryptedPlayerPrefs::SetInt("ElementLevel2", -7); },
                 [](PlayerView& v, WallTime) { v.elementLevels[1] = 0; }},
        BadValue{"UnreadableSaveDate",
                 [] { CryptedPlayerPrefs::SetString("LastSavedDate", "31/12/2025 25:61"); },
                 [](PlayerView& v, WallTime now) { v.lastPlayTime = now; }},
        BadValue{"TamperedSaveDate", [] { SetRaw("LastSavedDate", "!!"); },
                 [](PlayerView& v, WallTime now) { v.lastPlayTime = now; }}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });

// ---- named dates

TEST_F(SaveDataTest, NamedDatesExistOnlyWhenStoredAndReadable) {
    Build();
    const WallTime t = WallTime::FromCivil(2025, 3, 4, 5, 6, 7);
    CryptedPlayerPrefs::SetString("Good", t.ToText());
    CryptedPlayerPrefs::SetString("Empty", "");
    CryptedPlayerPrefs::SetString("Garbled", "next tuesday");
    SetRaw("Tampered", "xx");
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {{"Good", true}, {"Never", false}, {"Empty", false}, {"Garbled", false}, {"Tampered", false}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so LoadTimeData has to set it in both
        // cases.
        bool exists = !c.exists;
        WallTime got = data().LoadTimeData(c.name, exists);
        EXPECT_EQ(exists, c.exists) << c.name;
        EXPECT_EQ(got, c.exists ? t : now()) << c.name;
    }
    // The time manager was never given these names through AddTimeData, so its answers come from
    // the stored entries.
    EXPECT_FALSE(time().ExistsTimeData("Garbled"));
    EXPECT_TRUE(time().ExistsTimeData("Good"));
}

// ---- milestone rewards (read only as far as the first milestone without a first state)

// ---- statistics

class SaveStatisticsTest : public SaveDataTest {
  protected:
    // One folder for the whole test, so a second game built on it finds the statistics file of the
    // first.
    TestFolder folder;
    StatisticsManager& stats() { return *game->gameManager()->statMgr(); }
};

TEST_F(SaveStatisticsTest, AFullSaveWritesTheStatisticsLastAndTheNextGameReadsThem) {
    Build({}, folder.path());
    data().LoadPlayer();
    stats().AddStatistics("PlayTime", "", 42);
    EXPECT_TRUE(data().statisticsAreLoaded());
    // Removed so that its return shows that the statistics part of the save ran.
    CryptedPlayerPrefs::DeleteKey("DataVersion");
    data().SaveAllData();
    EXPECT_EQ(CryptedPlayerPrefs::GetString("DataVersion", ""), "0.0");  // written by the statistics save

    // The store is empty this time and only the folder carries over: PlayTime comes back from the
    // file, while gold is at its first-start 600.
    Build({}, folder.path());
    EXPECT_EQ(stats().GetStatistics("PlayTime", ""), 42);
    data().LoadPlayer();
    EXPECT_EQ(player().gold().value, 600);
}

TEST_F(SaveStatisticsTest, AnUnreadableFileIsSetAsideAndSavingGoesOn) {
    const std::string file = folder.File("TotalData.stat");
    // The file has to be in place before the first use of the statistics, as that is when it is
    // read.
    TestFolder::Write(file, "not a statistics file");
    Build({}, folder.path());
    stats().AddStatistics("PlayTime", "", 3);
    EXPECT_TRUE(data().statisticsAreLoaded());
    data().SaveAllData();
    EXPECT_TRUE(data().lastSaveSucceeded());
    int aside = 0;
    // Comparing rfind from position 0 with 0 tests for a prefix; the rest of the name varies. The
    // unreadable contents have to survive in exactly one such file.
    for (auto& e : std::filesystem::directory_iterator(folder.path()))
        if (e.path().filename().string().rfind("TotalData.stat.damaged-", 0) == 0) {
            ++aside;
            EXPECT_EQ(TestFolder::Read(e.path().string()), "not a statistics file");
        }
    EXPECT_EQ(aside, 1);
    // Decodes the new file directly instead of asking the manager, whose value in memory would not
    // prove that anything was written.
    EXPECT_EQ(StatisticsFile::Decode(TestFolder::Read(file)).record.GetValue("PlayTime", ""), 3);
}

TEST_F(SaveStatisticsTest, RemovingEmptiesTheFileAndStopsItsSaves) {
    Build({}, folder.path());
    stats().AddStatistics("PlayTime", "", 7);
    data().SaveAllData();
    data().RemoveStatistics("");
    // Removed statistics count as not loaded, so a later save has nothing to write and cannot
    // bring the 7 back.
    EXPECT_FALSE(data().statisticsAreLoaded());
    // Loading after the removal gives a usable empty record, in which a missing value reads as 0.
    Statistics again = data().LoadStatistics("");
    EXPECT_EQ(again.GetValue("PlayTime", ""), 0);
}

}  // namespace
}  // namespace runehold::testing
