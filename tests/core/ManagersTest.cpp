#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/ObjectManager.h"
#include "core/DataManagerBase.h"
#include "core/GameFakes.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/QuestManagerBase.h"
#include "core/StageManagerBase.h"
#include "core/TimeManager.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/UISkill.h"
#include "persistence/StatisticsManager.h"
#include "persistence/TestFolder.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "runes/RuneManagerBase.h"
#include "services/AdsManagerBase.h"
#include "services/LocalizationManagerBase.h"
#include "services/SocialManagerBase.h"
#include "services/SoundManagerBase.h"

namespace runehold::testing {
namespace {

class Managers : public GameTest {};

TEST_F(Managers, EveryLookUpIsTheGameManagersOwnWhileTheGameRuns) {
    Build();
    game->Step();
    EXPECT_EQ(&Data(), gm().dataMgr());
    EXPECT_EQ(&Ads(), gm().adsMgr());
    EXPECT_EQ(&Social(), gm().socialMgr());
    EXPECT_EQ(&Sound(), gm().soundMgr());
    EXPECT_EQ(&Localization(), gm().locMgr());
    EXPECT_EQ(&Quests(), gm().questMgr());
    EXPECT_EQ(&Runes(), gm().runeMgr());
    EXPECT_EQ(&Stages(), gm().stageMgr());
    EXPECT_EQ(&Tutorials(), gm().tutorialMgr());
    EXPECT_EQ(&Ui(), gm().uiMgr());
    EXPECT_EQ(&Stats(), gm().statMgr());
    EXPECT_EQ(&Time(), gm().timeMgr());
    EXPECT_EQ(&Wallet(), gm().player());
    EXPECT_EQ(&Buffs(), gm().buffMgr());
    EXPECT_EQ(&Objects(), gm().objMgr());
}

TEST_F(Managers, AfterQuitTheStandInsAnswerAndDoNothing) {
    Build();
    game->Step();
    // Taken before the quit, because Data() and Ui() lead elsewhere afterwards. The old objects
    // stay readable while game still holds them.
    FakeDataManager* saved = &data();
    UIManagerBase* windows = &ui();
    game->Quit();
    EXPECT_NE(&Data(), saved);
    EXPECT_NE(&Ui(), windows);
    EXPECT_EQ(Text("days"), "days") << "the key stands for its text";
    EXPECT_EQ(Ui().battleMap(), nullptr);
    EXPECT_EQ(Ui().topWindowLevel(), 0);
    bool exists = true;
    Data().LoadTimeData("FirstPlayTime", exists);
    EXPECT_FALSE(exists);
    EXPECT_EQ(Runes().CreateRune(RuneRank::Square), nullptr);
    EXPECT_TRUE(Social().GetDateReward().empty());
    // Quitting may itself have saved, so only a change from this count matters.
    const int savesBefore = saved->saves;
    Data().SaveAllData();
    EXPECT_EQ(saved->saves, savesBefore) << "nothing reaches the quit game's save";
}

TEST_F(Managers, AfterQuitTheWorldsStandInsPlaceAndKeepNothing) {
    Build();
    game->Step();
    UIPlayer* wallet = &player();
    StatisticsManager* stats = gm().statMgr();
    // A copy of the balance, not a reference, so that a later change in the old wallet would show.
    const BigInt gold = wallet->gold();
    game->Quit();
    EXPECT_NE(&Wallet(), wallet);
    EXPECT_NE(&Stats(), stats);
    EXPECT_EQ(UIPlayer::instance(), nullptr) << "player actions and the save still see no wallet";
    Wallet().AddGold(BigInt(5.0), "");
    EXPECT_EQ(wallet->gold(), gold);
    Stats().AddStatistics("UseSkill", "", 1);
    EXPECT_EQ(Objects().mapRoot(), nullptr);
    auto* skill = game->engine().sceneRoot().AddChild<UISkill>();
    EXPECT_EQ(Objects().DuplicateSkill(skill, nullptr, nullptr), nullptr) << "a stand-in makes no map objects";
    Buffs().InitBuffs();
    const float speed = game->engine().clock().timeScale();
    const TimeState state = TimeManager::timeState;
    Time().PauseHard();
    Time().SetAccelTimer(true);
    Time().StartGame();
    EXPECT_EQ(game->engine().clock().timeScale(), speed) << "the stand-in leaves the clock alone";
    EXPECT_EQ(TimeManager::timeState, state);
}

TEST_F(Managers, TheBattleMapIsTheObjectManagersElseTheWindowManagersElseAStandIn) {
    Build();
    game->Step();
    TestBattleMap* windows = &map();
    EXPECT_EQ(&Map(), windows) << "no map connected to the objects: the window manager's";
    // The window manager's map stays in place, so finding the new one proves the order of the
    // search and not just that a map was found.
    auto* placed = game->engine().sceneRoot().AddChild<MapHost>();
    Objects().SetBattleMap(placed);
    EXPECT_EQ(&Map(), placed) << "the map the object manager places objects on comes first";
    game->Quit();
    MapHost& none = Map();
    EXPECT_FALSE(none.exists());
    EXPECT_EQ(none.mapRoot(), nullptr);
    EXPECT_TRUE(none.isFirst);
    EXPECT_EQ(none.currBossReward(), BigInt());
    const int starts = windows->starts;
    none.StartGame();
    EXPECT_TRUE(none.isFirst) << "the stand-in starts nothing";
    EXPECT_EQ(windows->starts, starts);
}

TEST(ManagersWithoutAGame, TheStatisticsStandInNeverReadsOrWritesTheFile) {
    TestFolder folder;
    // The folder must be redirected before Stats() is asked for its path, so that the test file
    // lands in the temporary folder.
    platform::DataFolder::SetOverride(folder.path());
    platform::Engine engine;
    GAMEManager::ResetProcessState();
    // Not a statistics file: a read would set it aside, a write would replace it.
    const std::string path = Stats().storage().PathOf("");
    { std::ofstream(path, std::ios::binary) << "not statistics"; }
    Stats().AddStatistics("KillMonster", "", 3);
    // Counting still works in memory: 3 went in and 3 comes back, with nothing taken from the
    // file.
    EXPECT_EQ(Stats().GetStatistics("KillMonster", ""), 3);
    Stats().SaveStatistics();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not statistics");
    // A single entry in the folder rules out a set-aside copy or a new file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    // Both the override and the process state would outlive this test, so they are put back.
    platform::DataFolder::SetOverride({});
    GAMEManager::ResetProcessState();
}

TEST(ManagersWithoutAGame, AGameManagerMissingOneSaysSoOnce) {
    platform::Engine engine;
    GAMEManager::ResetProcessState();
    std::vector<std::string> lines;
    // The sink holds lines by reference, so it has to be removed before lines goes out of scope.
    platform::SetLogSink([&](platform::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    // A root with no managers under it, so the lookup of the sound manager must fail.
    engine.persistentRoot().AddChild<GAMEManager>();
    engine.Step(1.0 / 60);
    Sound();
    // The second call finds the same gap but adds no line, which keeps a missing manager from
    // flooding the log.
    Sound();
    platform::SetLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SoundManager"), std::string::npos) << lines[0];
    GAMEManager::ResetProcessState();
}

}  // namespace
}  // namespace runehold::testing
