#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManagerBase.h"
#include "core/GameFakes.h"
#include "core/Managers.h"
#include "core/QuestManagerBase.h"
#include "core/StageManagerBase.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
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
}

TEST_F(Managers, AfterQuitTheStandInsAnswerAndDoNothing) {
    Build();
    game->Step();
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
    const int savesBefore = saved->saves;
    Data().SaveAllData();
    EXPECT_EQ(saved->saves, savesBefore) << "nothing reaches the quit game's save";
}

TEST(ManagersWithoutAGame, AGameManagerMissingOneSaysSoOnce) {
    platform::Engine engine;
    GAMEManager::ResetProcessState();
    std::vector<std::string> lines;
    platform::SetLogSink([&](platform::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    engine.persistentRoot().AddChild<GAMEManager>();
    engine.Step(1.0 / 60);
    Sound();
    Sound();
    platform::SetLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SoundManager"), std::string::npos) << lines[0];
    GAMEManager::ResetProcessState();
}

}  // namespace
}  // namespace runehold::testing
