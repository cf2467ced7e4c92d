// The start-up through the real main scene's windows: the opening story on a first start, the
// intro's states, the terms that must be accepted, and the tap that starts play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/UIBattleMap.h"
#include "battle/UIWizard.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "economy/UIPlayer.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "game/MainScene.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/Input.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "services/AdsManagerBase.h"
#include "ui/UICustomButton.h"
#include "ui/UIIntro.h"
#include "ui/UIManager.h"
#include "ui/UIOpening.h"
#include "ui/UIRenamePopup.h"
#include "ui/UITermPopup.h"

using namespace runehold;

namespace {

// Says yes for whatever id is asked, so no step of the start-up has to wait for an ad to load.
struct AdsAtOnce : AdsManagerBase {
    bool AdsIsReady(const std::string&) override { return true; }
};

class StartupScreensTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterGameTypes(); }

    // Called by each test instead of from SetUp, because the tests differ in whether this counts
    // as a first start. It must come before the helpers below, which all need a built game. The
    // version is set before a frame is run, so that the intro can show it.
    void Build(bool firstPlay) {
        GameBuilder b;
        UseMainScene(b, DefaultAssetsDir());
        b.FirstPlay(firstPlay).Manager<AdsAtOnce>();
        game = b.Build();
        game->services().appVersion = "1.2.3";
    }
    // Paths start below the UIManager of the main scene. The result tells whether the press
    // landed; where a test ignores it, the state checked afterwards is what counts.
    platform::PressResult Press(const std::string& path) {
        return platform::Press(game->engine(), std::string(kMainScene) + "/UIManager/" + path);
    }
    // Callers use the pointer at once, so the path must exist and hold a widget of type T.
    template <class T>
    T* At(const std::string& path) {
        return platform::FindByPath<T>(game->engine(), std::string(kMainScene) + "/UIManager/" + path);
    }
    UIIntro* intro() { return At<UIIntro>("Intro"); }
    UITermPopup* terms() { return At<UITermPopup>("Windows/TermPopup"); }
    MapHost* map() { return UIManager::instance()->battleMap(); }

    std::unique_ptr<Game> game;
};

TEST_F(StartupScreensTest, AFirstStartTellsTheStoryAcceptsTheTermsAndStartsOnATap) {
    Build(true);
    game->Run(3);
    auto* opening = At<UIOpening>("Windows/Opening");
    ASSERT_TRUE(opening->isOpened);
    EXPECT_FALSE(intro()->activeSelf());
    // The back key does not stop the story: the opening is locked.
    game->engine().input().QueueBackKey();
    // The key is only queued above; frames must run before it can have any effect, or the check
    // below would prove nothing.
    game->Run(2);
    EXPECT_TRUE(opening->isOpened);

    ASSERT_EQ(Press("Windows/Opening/Skip"), platform::PressResult::Pressed);
    EXPECT_FALSE(opening->isOpened);
    // The fallback of 1 is the opposite of what is expected, so a key that was never written fails
    // here; only a stored 0 passes.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("IsFirstPlay", 1), 0);
    game->Run(3);
    EXPECT_TRUE(intro()->isOpened);
    EXPECT_EQ(intro()->introState, IntroState::Init);
    // The version set in Build, followed by two further numbers that are both 0 here.
    EXPECT_EQ(At<platform::Text>("Intro/Screen/Version")->text, "1.2.3.0.0");
    EXPECT_EQ(At<platform::Text>("Intro/Screen/State")->text, Text("Initialize"));
    ASSERT_TRUE(terms()->isOpened);

    // Terms unread: the start-up waits in Init, the touch control off.
    game->RunFor(5);
    EXPECT_EQ(intro()->introState, IntroState::Init);
    EXPECT_FALSE(At<UICustomButton>("Intro/Screen/Touch")->interactable);
    auto* ok = At<UICustomButton>("Windows/TermPopup/Panel/OK");
    EXPECT_FALSE(ok->isUsable());
    Press("Windows/TermPopup/Panel/First");
    EXPECT_FALSE(ok->isUsable());
    // The result is ignored on purpose: with one box ticked the button is not usable, and what
    // matters is that the window stays open.
    Press("Windows/TermPopup/Panel/OK");
    EXPECT_TRUE(terms()->isOpened);  // one box is not enough
    Press("Windows/TermPopup/Panel/Second");
    EXPECT_TRUE(ok->isUsable());
    Press("Windows/TermPopup/Panel/OK");
    EXPECT_FALSE(terms()->isOpened);
    // Again the fallback is the wrong answer, so the acceptance must really have been stored.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("TermsCheck", 0), 1);

    game->RunFor(1);
    EXPECT_EQ(intro()->introState, IntroState::Finish);
    EXPECT_EQ(At<platform::Text>("Intro/Screen/State")->text, "");
    // Checked on both sides of the tap: reaching Finish alone does not start play. The intro
    // closes with the press itself, while the map is given two seconds to follow.
    EXPECT_TRUE(map()->isFirst);
    ASSERT_EQ(Press("Intro/Screen/Touch"), platform::PressResult::Pressed);
    EXPECT_FALSE(intro()->isOpened);
    game->RunFor(2);
    EXPECT_FALSE(map()->isFirst);
}

TEST_F(StartupScreensTest, ALaterStartSkipsTheStoryAndTheTerms) {
    Build(false);
    game->Run(3);
    EXPECT_FALSE(At<UIOpening>("Windows/Opening")->isOpened);
    EXPECT_FALSE(terms()->isOpened);
    game->RunFor(1);
    EXPECT_EQ(intro()->introState, IntroState::Finish);
    // Before Finish the touch control was off; a tap now starts play.
    Press("Intro/Screen/Touch");
    game->RunFor(2);
    EXPECT_FALSE(map()->isFirst);
}

// The popup is tried in three ways: SetText goes through the input filter, assigning text goes
// around it, and Rename() is called both directly and through its button. The callback counts the
// renames that succeed.
TEST_F(StartupScreensTest, ARenameIsFilteredRefusedWhenInvalidFreeOnceThenFiftyBlueGems) {
    Build(false);
    game->RunFor(1);
    Press("Intro/Screen/Touch");
    game->RunFor(2);
    // The manager hands out the map as a MapHost; the wizard is reached through UIBattleMap. Play
    // has been started first, so the unit is there to be renamed.
    UIWizard* wizard = dynamic_cast<UIBattleMap*>(map())->wizardUnit();
    ASSERT_NE(wizard, nullptr);
    UIPlayer* wallet = UIPlayer::instance();
    int renamed = 0;
    UIManager::instance()->ShowRenamePopup(wizard, [&] { ++renamed; });
    auto* popup = At<UIRenamePopup>("Windows/RenamePopup");
    auto* input = At<platform::InputField>("Windows/RenamePopup/Panel/Input");
    ASSERT_TRUE(popup->isOpened);
    EXPECT_EQ(input->text, popup->defaultStr);
    EXPECT_EQ(At<platform::Text>("Windows/RenamePopup/Panel/Rename/Cost")->text, "Free");

    input->SetText("Mer lin!");
    // The space and the exclamation mark are dropped, the letters kept: eight characters in, six
    // left.
    EXPECT_EQ(input->text, "Merlin");
    input->SetText("abcdefghijklmnop");
    EXPECT_EQ(input->text, "abcdefghijkl");  // twelve at most

    // What reaches the field past the filter (a paste, a script) is refused and changes nothing.
    const std::string before = wizard->unitName();
    // One case for each rule: empty, thirteen characters (one over the limit), a space, and a
    // punctuation mark.
    for (const char* bad : {"", "1234567890123", "bad name", "x!"}) {
        input->text = bad;
        EXPECT_FALSE(popup->Rename()) << bad;
        EXPECT_EQ(wizard->unitName(), before) << bad;
        EXPECT_TRUE(popup->isOpened) << bad;
        EXPECT_EQ(At<platform::Text>("InstantMessage")->text, Text("InputNewName"));
    }
    EXPECT_EQ(renamed, 0);

    input->SetText("Merlin");
    ASSERT_EQ(Press("Windows/RenamePopup/Panel/Rename"), platform::PressResult::Pressed);
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(wizard->unitName(), "Merlin");
    EXPECT_FALSE(popup->isOpened);

    // Now it costs 50 blue gems.
    UIManager::instance()->ShowRenamePopup(wizard, [&] { ++renamed; });
    EXPECT_EQ(At<platform::Text>("Windows/RenamePopup/Panel/Rename/Cost")->text, "50");
    const BigInt gems = wallet->blueGem();
    // The refusal below depends on a balance under 50, so the test stops here if the game starts
    // with more.
    ASSERT_LT(gems, BigInt(50));
    EXPECT_FALSE(At<UICustomButton>("Windows/RenamePopup/Panel/Rename")->isUsable());
    input->SetText("Morgan");
    // The button is already unusable; the direct call shows that Rename() itself refuses too.
    EXPECT_FALSE(popup->Rename());
    EXPECT_EQ(wizard->unitName(), "Merlin");
    wallet->AddBlueGem(BigInt(60), "Test");
    EXPECT_TRUE(popup->Rename());
    EXPECT_EQ(wizard->unitName(), "Morgan");
    // 60 added and 50 paid leaves 10 more than before; the refused attempt took nothing.
    EXPECT_EQ(wallet->blueGem(), gems + BigInt(10));
    // Seven attempts in all, four bad names, one without the gems and two good ones, and only the
    // good ones reach the callback.
    EXPECT_EQ(renamed, 2);
}

}  // namespace
