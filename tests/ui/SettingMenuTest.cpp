// The setting menu built from its layout: what it shows and switches, time standing still while it
// is open, and the number notation and window size kept with the other settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/BigInt.h"
#include "core/Managers.h"
#include "core/TimeManager.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/SaveExport.h"
#include "platform/AtomicFile.h"
#include "platform/Culture.h"
#include "platform/widgets/Text.h"
#include "services/SocialManagerBase.h"
#include "support/PlayUntilBattle.h"
#include "ui/UICustomButton.h"
#include "ui/UILanguageList.h"
#include "ui/UISettingMenu.h"
#include "UiTestGame.h"

using namespace runehold;
using namespace runehold::uitest;

namespace {

// The test scene with the setting slot left to the menu's layout.
constexpr const char* kSettingSceneJson = R"({
  "UiSettingScene": { "base": "UiTestScene", "children": [
    { "name": "UIManager", "fields": {
        "menuList": ["UIManager/TowerMenu", "UIManager/MagicMenu", "UIManager/ApprenticeMenu", "UIManager/RuneMenu",
                     "UIManager/DungeonMenu", "UIManager/ShopMenu", "UIManager/AchievementMenu", ""],
        "menuTemplates": ["", "", "", "", "", "", "", "SettingMenu"], "root": "UIManager/Screen" },
      "children": [ { "name": "Screen", "type": "Widget" } ] } ] }
})";

// Gives each test a game whose setting menu comes from its layout, and helpers that read or press
// a row by its name below the panel.
class SettingMenuTest : public UiGameTest {
  protected:
    void SetUp() override {
        UiGameTest::SetUp();
        Build(kSettingSceneJson, "UiSettingScene", true);
    }
    // The notation belongs to BigInt as a whole and outlives the game, so a test that switches it
    // would change the numbers printed by the tests after it.
    void TearDown() override { BigInt::SetNotation(NumberNotation::Letters); }
    // Null if the menu did not open or is of another type.
    UISettingMenu* Open() { return dynamic_cast<UISettingMenu*>(ui().OpenMenu(UIManager::Setting)); }
    // Reads the text at the right of a row. The row and its State child must exist, as the result
    // of the search is used unchecked.
    std::string Shown(UISettingMenu* menu, const char* row) {
        return static_cast<platform::Text*>(menu->Find(std::string("Panel/") + row + "/State"))->text;
    }
    // Reports a failed press with the full path and the reason, then still returns the result.
    // Callers can therefore ignore it or make it fatal.
    platform::PressResult PressRow(UISettingMenu* menu, const char* row) {
        auto r = platform::Press(game->engine(), menu->Path() + "/Panel/" + row);
        if (r != platform::PressResult::Pressed) ADD_FAILURE() << menu->Path() << "/Panel/" << row << ": " << platform::ToString(r);
        return r;
    }
};

TEST_F(SettingMenuTest, OpensFromItsLayoutStopsTimeAndIsGoneWhenClosed) {
    UISettingMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Stack(), std::vector<std::string>{"SettingMenu"});
    // Opening the menu sets the game's time scale to 0, and closing it below must bring it back to
    // 1.
    EXPECT_EQ(game->engine().clock().timeScale(), 0);
    EXPECT_EQ(static_cast<platform::Text*>(menu->Find("Panel/Bgm/Label"))->text, "BGM");
    EXPECT_EQ(Shown(menu, "Bgm"), "ON");
    EXPECT_EQ(Shown(menu, "Energy"), "OFF");
    EXPECT_EQ(Shown(menu, "UiScale"), "100%");

    // The close animation runs on real time, so it ends while the game stands still.
    ASSERT_EQ(PressRow(menu, "Close"), platform::PressResult::Pressed);
    Frames(20);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(game->engine().clock().timeScale(), 1);
    // The menu leaves the stack first; the check that it no longer exists allows one more frame.
    Frames(1);
    EXPECT_EQ(ui().GetMenu(UIManager::Setting), nullptr);
    EXPECT_TRUE(At<UICustomButton>("UIManager/Buttons/Setting")->interactable);
}

TEST_F(SettingMenuTest, TogglesShowTheNewStateAndEnergySavingHidesTheMap) {
    UISettingMenu* menu = Open();
    ASSERT_EQ(PressRow(menu, "Bgm"), platform::PressResult::Pressed);
    EXPECT_EQ(Shown(menu, "Bgm"), "OFF");
    // The text alone could change without effect, so the sound manager is asked as well.
    EXPECT_TRUE(game->gameManager()->soundMgr()->bgSoundMute());
    PressRow(menu, "Effect");
    EXPECT_EQ(Shown(menu, "Effect"), "OFF");
    PressRow(menu, "Energy");
    EXPECT_EQ(Shown(menu, "Energy"), "ON");
    EXPECT_FALSE(ui().mapVisible());
    // Energy saving also lowers the frame rate, and the second press must restore 60.
    EXPECT_EQ(game->services().targetFrameRate, 16);
    PressRow(menu, "Energy");
    EXPECT_EQ(Shown(menu, "Energy"), "OFF");
    EXPECT_EQ(game->services().targetFrameRate, 60);
}

TEST_F(SettingMenuTest, TheNumberNotationSwitchesEveryShortNumberAndIsKept) {
    struct Case {
        double value;
        const char* scientific;
    };
    // The short form keeps three digits and cuts the rest off without rounding: 9.999e99 reads
    // "9.99e99", not "1.00e100". Values below 1000 are written plainly.
    const Case cases[] = {{999, "999"},         {1000, "1.00e3"},    {12345, "1.23e4"},
                          {1.23e45, "1.23e45"}, {9.999e99, "9.99e99"}, {1.7976931348623157e308, "1.79e308"}};
    // A fixed culture keeps the decimal point and the thousands comma independent of the machine's
    // settings.
    const platform::Culture& c = platform::Culture::Invariant();
    std::vector<std::string> letters;
    for (const Case& k : cases) letters.push_back(BigInt(k.value).ToString(c));
    // 1e45 is fifteen steps of a thousand, and o is the fifteenth letter.
    EXPECT_EQ(letters[3], "1.23o");

    UISettingMenu* menu = Open();
    ASSERT_EQ(PressRow(menu, "Notation"), platform::PressResult::Pressed);
    EXPECT_EQ(BigInt::notation(), NumberNotation::Scientific);
    EXPECT_EQ(Shown(menu, "Notation"), "1.23e45");
    for (const Case& k : cases) EXPECT_EQ(BigInt(k.value).ToString(c), k.scientific) << k.value;
    // The full form is not the short one: it stays as it was.
    EXPECT_EQ(BigInt(12345).ToString("N0", c), "12,345");
    // The default of 0 differs from the expected 1, so a missing entry would fail here.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("NumberNotation", 0), 1);
    PressRow(menu, "Notation");
    // Switching back must give the very texts collected before the first switch.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(BigInt(cases[i].value).ToString(c), letters[i]);
    // A third press stores Scientific again, which the restart below depends on.
    PressRow(menu, "Notation");

    // A new start of the window manager puts the stored notation into effect.
    BigInt::SetNotation(NumberNotation::Letters);
    // Letters was put back by hand just before, without touching the stored setting. If Scientific
    // is in effect afterwards, it can only have come from the store.
    game->gameManager()->RestartGame();
    // Gives the restarted game time to build its window manager again.
    Frames(64);
    EXPECT_EQ(BigInt::notation(), NumberNotation::Scientific);
}

TEST_F(SettingMenuTest, TheWindowSizeStepsThroughItsThreeValues) {
    UISettingMenu* menu = Open();
    // Starting from 100%, three presses go up twice and then wrap round to the start.
    const char* expected[] = {"125%", "150%", "100%"};
    for (const char* e : expected) {
        PressRow(menu, "UiScale");
        EXPECT_EQ(Shown(menu, "UiScale"), e);
    }
    // A fourth press ends on 125, so the stored value is neither the starting size nor the default
    // passed to GetInt.
    PressRow(menu, "UiScale");
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("UIScale", 0), 125);
    EXPECT_EQ(ui().uiScale(), 125);
}

TEST_F(SettingMenuTest, TheCalmScreenRowSwitchesShakeAndFlashesOffAndIsKept) {
    UISettingMenu* menu = Open();
    EXPECT_EQ(Shown(menu, "ReduceEffects"), "OFF");
    EXPECT_FALSE(UISettingMenu::storedReduceEffects());
    PressRow(menu, "ReduceEffects");
    EXPECT_EQ(Shown(menu, "ReduceEffects"), "ON");
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("ReduceEffects", 0), 1);
    PressRow(menu, "ReduceEffects");
    EXPECT_EQ(Shown(menu, "ReduceEffects"), "OFF");
    // The default is now 1, so reading 0 proves that the off state was stored and the entry not
    // merely left out.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("ReduceEffects", 1), 0);
}

TEST_F(SettingMenuTest, ExportWritesTheWholeSaveInTheSaveToolsFormatOrSaysWhyNot) {
    // Puts an entry of a known name into the store before the export.
    CryptedPlayerPrefs::SetInt("UIScale", 150);
    UISettingMenu* menu = Open();
    const std::string path = UISettingMenu::ExportPath();
    ASSERT_EQ(PressRow(menu, "Export"), platform::PressResult::Pressed);
    platform::FileRead read = platform::ReadWholeFile(path);
    ASSERT_EQ(read.status, platform::ReadStatus::Ok);
    // The file is decoded again and its entries counted against the live store, so an export that
    // left some out would fail.
    SaveExport::Decoded decoded = SaveExport::Decode(read.bytes);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.save.entries.size(), game->store().entries().size());
    auto* message = Popup("MessagePopup");
    EXPECT_TRUE(message->isOpened);
    EXPECT_EQ(message->message(), "SaveExported: " + path);
    // Handed to the player too, where the data folder is out of reach (the browser's download).
    EXPECT_EQ(game->services().offeredFiles, std::vector<std::string>{path});

    // A place that cannot be written: the message says why, and the file there stays.
    std::filesystem::remove(path);
    // A directory with the file's name makes the write fail without relying on access rights.
    std::filesystem::create_directory(path);
    message->Close();
    EXPECT_FALSE(menu->ExportSave());
    EXPECT_TRUE(message->isOpened);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the reason after it open.
    EXPECT_EQ(message->message().rfind("SaveExportFailed: ", 0), 0u) << message->message();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // Clears the path so that later exports can write there.
    std::filesystem::remove(path);
}

// Replaces the whole content. Binary mode keeps the bytes unchanged on platforms that translate
// line ends, and the stream is closed on return, so the file can be read at once.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The setting UIScale tells the saves apart: 125 is in the exported file, 150 is set in the
// running game afterwards. Reading it shows at each step which of the two is in effect.
TEST_F(SettingMenuTest, ImportRefusesADamagedFileAndPutsAGoodOneInAfterTheLastSave) {
    UISettingMenu* menu = Open();
    CryptedPlayerPrefs::SetInt("UIScale", 125);
    ASSERT_TRUE(menu->ExportSave());
    Popup("MessagePopup")->Close();
    const std::string path = UISettingMenu::ExportPath();
    const std::string good = platform::ReadWholeFile(path).bytes;
    std::string damaged = good;
    // Combining a byte with a non-zero value by exclusive or always changes it, so the copy is
    // sure to differ in one place while its length stays the same.
    damaged[damaged.size() / 2] ^= 0x5a;
    WriteBytes(path, damaged);

    CryptedPlayerPrefs::SetInt("UIScale", 150);
    EXPECT_FALSE(menu->ImportSave());
    EXPECT_EQ(Popup("MessagePopup")->message().rfind("SaveImportFailed: ", 0), 0u) << Popup("MessagePopup")->message();
    // The refused import has changed nothing, and no question is asked either.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("UIScale", 0), 150);
    EXPECT_FALSE(Popup("OkPopup")->isOpened);
    Popup("MessagePopup")->Close();

    WriteBytes(path, good);
    EXPECT_TRUE(menu->ImportSave());
    // Asked first; nothing changes until the game closes.
    ASSERT_TRUE(Popup("OkPopup")->isOpened);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("UIScale", 0), 150);
    // Confirming asks the game to quit. The import is put in after the last save on the way out,
    // since that save would otherwise write 150 over it.
    ASSERT_EQ(Press("UIManager/OkPopup/OK"), platform::PressResult::Pressed);
    Frames(1);
    EXPECT_EQ(game->services().quitRequests, 1);
    EXPECT_TRUE(GAMEManager::appIsFinished());
    // The exported save replaced the one the quit wrote.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("UIScale", 0), 125);
}

// The browser's way: the player picks the file first, and it is read once it has been put in place,
// whether or not the window is still open.
TEST_F(SettingMenuTest, ImportReadsAPickedFileOnceItIsInPlace) {
    UISettingMenu* menu = Open();
    CryptedPlayerPrefs::SetInt("UIScale", 125);
    ASSERT_TRUE(menu->ExportSave());
    Popup("MessagePopup")->Close();
    const std::string path = UISettingMenu::ExportPath();
    const std::string good = platform::ReadWholeFile(path).bytes;
    // The picked file must not be there when the import is first asked for, so the exported one is
    // kept in memory and removed.
    std::filesystem::remove(path);

    std::function<void()> picked;
    // Stands in for the file dialog: it checks the place the file is wanted in and keeps the
    // callback, so the test decides when the file has been picked.
    game->services().onChooseFile = [&](const std::string& where, std::function<void()> chosen) {
        EXPECT_EQ(where, path);
        picked = std::move(chosen);
        return false;
    };
    CryptedPlayerPrefs::SetInt("UIScale", 150);
    // False here means that nothing has been imported yet, not that the file was bad. The rest of
    // the work waits in the callback.
    EXPECT_FALSE(menu->ImportSave());
    ASSERT_TRUE(picked);
    EXPECT_FALSE(Popup("MessagePopup")->isOpened);  // no complaint about the file not being there yet
    EXPECT_FALSE(Popup("OkPopup")->isOpened);
    // The menu is closed before the callback runs, so the callback cannot count on the window that
    // started it.
    menu->Close();
    Frames(1);

    WriteBytes(path, good);
    // From here on it goes as with a file that was there from the start: a question, a quit, and
    // the exported value in the store.
    picked();
    ASSERT_TRUE(Popup("OkPopup")->isOpened);
    ASSERT_EQ(Press("UIManager/OkPopup/OK"), platform::PressResult::Pressed);
    Frames(1);
    EXPECT_TRUE(GAMEManager::appIsFinished());
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("UIScale", 0), 125);
}

// The language window is a child of the setting menu and exists from the start, closed, so it can
// be fetched before the button is pressed.
TEST_F(SettingMenuTest, TheLanguageButtonOpensTheLanguageWindow) {
    UISettingMenu* menu = Open();
    auto* languages = dynamic_cast<UILanguageList*>(menu->Find("Languages"));
    ASSERT_NE(languages, nullptr);
    EXPECT_FALSE(languages->isOpened);
    ASSERT_EQ(PressRow(menu, "Language"), platform::PressResult::Pressed);
    EXPECT_TRUE(languages->isOpened);
}

}  // namespace

namespace {

// A game service as the test wants it: signed in or not, and whether a sign-in works.
struct TestGameService : SocialManagerBase {
    bool signedIn = false;
    bool signInWorks = false;
    // Both counters run from the moment the service is created and are never reset.
    int logins = 0;
    int screens = 0;
    bool IsAuthenticated() override { return signedIn; }
    // Answers within the call instead of later. The outcome also becomes the new signed-in state,
    // and the callback may be empty.
    void Login(std::function<void(bool)> done) override {
        ++logins;
        signedIn = signInWorks;
        if (done) done(signInWorks);
    }

  protected:
    // Only counts, so no real screen is needed to see that the leaderboard was asked for.
    void OpenLeaderboardScreen() override { ++screens; }
};

// The ranking button of the game's setting menu: the leaderboard, or "NetworkError" when there is no
// game service or no sign-in.
TEST(SettingRankingTest, TheRankingButtonShowsTheLeaderboardOrTheNetworkError) {
    struct Case {
        const char* what;
        bool service, signedIn, signInWorks;
        int logins, screens;
        bool networkError;
    };
    // An existing sign-in must not lead to another login, and a sign-in that works must go on to
    // the leaderboard with the same press. The two failing cases open no screen.
    const Case cases[] = {
        {"no game service on this device", false, false, false, 0, 0, true},
        {"signed in", true, true, false, 0, 1, false},
        {"signed out, the sign-in works", true, false, true, 1, 1, false},
        {"signed out, the sign-in fails", true, false, false, 1, 0, true},
    };
    RegisterGameTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own game, because the service is added while the game is built.
        GameBuilder b;
        UseMainScene(b, DefaultAssetsDir());
        b.FirstPlay(false);
        if (c.service) b.Manager<TestGameService>();
        auto game = b.Build();
        ASSERT_TRUE(runehold::testing::PlayUntilBattle(*game));
        // Null in the case without a service, so the set-up and the counter checks are skipped
        // there.
        auto* service = dynamic_cast<TestGameService*>(game->gameManager()->socialMgr());
        if (service) {
            service->signedIn = c.signedIn;
            service->signInWorks = c.signInWorks;
        }
        platform::Engine& engine = game->engine();
        ASSERT_EQ(platform::Press(engine, "MainScene/UIManager/MenuButtons/Setting"), platform::PressResult::Pressed);
        game->Step();
        ASSERT_EQ(platform::Press(engine, "MainScene/UIManager/Windows/SettingMenu/Panel/Ranking"),
                  platform::PressResult::Pressed);
        game->Step();
        auto* popup = platform::FindByPath<UIMessagePopup>(engine, "MainScene/UIManager/Windows/MessagePopup");
        // The popup exists even while closed, so its absence is an error and not a sign that no
        // message was shown.
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->isOpened, c.networkError);
        if (c.networkError) {
            auto* message = platform::FindByPath<platform::Text>(engine, "MainScene/UIManager/Windows/MessagePopup/Panel/Message");
            EXPECT_EQ(message->text, Text("NetworkError"));
        }
        if (service) {
            // Counted since the game was built, so a login attempted while the game was starting
            // would fail the case as well.
            EXPECT_EQ(service->logins, c.logins);
            EXPECT_EQ(service->screens, c.screens);
        }
        // The message sits over the setting menu, which stays open beneath it.
        EXPECT_NE(UIManager::instance()->GetMenu(UIManager::Setting), nullptr);
    }
}

}  // namespace

namespace {

// The setting slot left to the menu's layout, the windows on a canvas the window size scales.
constexpr const char* kScaledSceneJson = R"({
  "UiScaledScene": { "base": "UiTestScene", "children": [
    { "name": "UIManager", "fields": {
        "menuList": ["UIManager/TowerMenu", "UIManager/MagicMenu", "UIManager/ApprenticeMenu", "UIManager/RuneMenu",
                     "UIManager/DungeonMenu", "UIManager/ShopMenu", "UIManager/AchievementMenu", ""],
        "menuTemplates": ["", "", "", "", "", "", "", "SettingMenu"], "root": "UIManager/Windows" },
      "children": [ { "name": "Windows", "type": "Canvas",
                      "fields": { "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5 } } ] } ] }
})";

class ScaledSettingMenuTest : public UiGameTest {};

// A larger window size enlarges the controls, but the panel must still fit. Each round sets the
// size, opens the menu, measures it on the screen and closes it again.
TEST_F(ScaledSettingMenuTest, EveryWindowSizeKeepsTheSettingWindowOnTheScreen) {
    Build(kScaledSceneJson, "UiScaledScene", true);
    const platform::Screen& screen = game->engine().screen();
    float closeAtFull = 0;
    // 100 has to come first, since its close button is the measure for the other two.
    for (int percent : {100, 125, 150}) {
        SCOPED_TRACE(percent);
        ui().ApplyUiScale(percent);
        auto* menu = ui().OpenMenu(UIManager::Setting);
        ASSERT_NE(menu, nullptr);
        Frames(40);  // the opening animation
        // Fetched again after the frames, so a menu that has gone in the meantime shows up as
        // null.
        menu = ui().GetMenu(UIManager::Setting);
        ASSERT_NE(menu, nullptr);
        const platform::Rect panel = static_cast<platform::Widget*>(menu->Find("Panel"))->ScreenRect();
        // Half a unit of tolerance on each side allows for rounding in the layout.
        EXPECT_GE(panel.x, -0.5f);
        EXPECT_GE(panel.y, -0.5f);
        EXPECT_LE(panel.x + panel.width, screen.width + 0.5f);
        EXPECT_LE(panel.y + panel.height, screen.height + 0.5f);
        // Its shade still covers the screen.
        const platform::Rect shade = static_cast<platform::Widget*>(menu->Find("Shade"))->ScreenRect();
        EXPECT_LE(shade.x, 0.5f);
        EXPECT_GE(shade.x + shade.width, screen.width - 0.5f);
        // The controls grow with the setting (as far as the screen allows).
        const float close = static_cast<platform::Widget*>(menu->Find("Panel/Close"))->ScreenRect().height;
        // The larger sizes are compared with 100 only, not with each other: where the screen
        // limits the growth, 150 may come out no larger than 125.
        if (percent == 100) closeAtFull = close;
        else EXPECT_GT(close, closeAtFull);
        menu->Close();
        // The closing has to finish before the next size is applied and the menu opened again.
        Frames(40);
    }
}

}  // namespace
