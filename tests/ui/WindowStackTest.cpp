// The window stack by level, the back key, the close animation and the lock, the menus and the
// popups' actions, on a headless game whose scene is a window manager with plain windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/CryptedPlayerPrefs.h"
#include "platform/TemplateLibrary.h"
#include "platform/VisibleTree.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/UICustomButton.h"
#include "ui/tween/UITweenAlpha.h"
#include "UiTestGame.h"

using namespace runehold;
using namespace runehold::uitest;
using Strings = std::vector<std::string>;

namespace {

// Adds nothing to the base fixture but gives these tests a suite name of their own. Each test runs
// on a fresh fixture and builds its own game.
class WindowStackTest : public UiGameTest {};

// Both menus are level 1, so opening the second must close the first and undo what opening it did
// to its button.
TEST_F(WindowStackTest, AMenuOfTheSameLevelReplacesTheOpenOne) {
    Build();
    auto* towerBtn = At<UICustomButton>("UIManager/Buttons/Tower");
    ASSERT_EQ(ui().OpenMenu(UIManager::Tower), Menu(UIManager::Tower));
    EXPECT_FALSE(towerBtn->interactable);
    EXPECT_FALSE(towerBtn->isUsable());
    // The button's own transition is "None", yet its icon child still swaps to the disabledSprite
    // of the scene.
    EXPECT_EQ(At<platform::Image>("UIManager/Buttons/Tower/Icon")->sprite, "TowerIconOff");

    ui().OpenMenu(UIManager::Magic);
    EXPECT_EQ(Stack(), Strings{"MagicMenu"});
    EXPECT_FALSE(Menu(UIManager::Tower)->isOpened);
    EXPECT_FALSE(Menu(UIManager::Tower)->activeSelf());
    EXPECT_EQ(ui().activeMenu.get(), Menu(UIManager::Magic));
    // The closed menu's button works again and looks it.
    EXPECT_TRUE(towerBtn->interactable);
    EXPECT_TRUE(towerBtn->isUsable());
    EXPECT_EQ(At<platform::Image>("UIManager/Buttons/Tower/Icon")->sprite, "TowerIcon");
}

TEST_F(WindowStackTest, MenuButtonsOpenTheirMenusThroughTheLayoutsBindings) {
    Build();
    // The press goes through the scene's "buttons" map, which ties this button to OpenMagicMenu,
    // so the binding is tested along with the menu.
    ASSERT_EQ(Press("UIManager/Buttons/Magic"), platform::PressResult::Pressed);
    EXPECT_TRUE(Menu(UIManager::Magic)->isOpened);
    // Pressing the open menu's button again is refused: it is not interactable while its menu is open.
    EXPECT_EQ(Press("UIManager/Buttons/Magic"), platform::PressResult::NotInteractable);
    // Two presses but one sound: a refused press stays silent.
    EXPECT_EQ(sound().played, Strings{"ButtonSound"});
}

TEST_F(WindowStackTest, ALockedMenuShowsItsMessageAndOpensNothing) {
    Build();
    ui().OpenMenu(UIManager::Tower);
    // The lock is checked before other windows are closed. Otherwise the refused call would still
    // have closed the Tower menu, which shares its level.
    EXPECT_EQ(ui().OpenMenu(UIManager::Rune), nullptr);
    EXPECT_FALSE(Menu(UIManager::Rune)->isOpened);
    EXPECT_EQ(Stack(), Strings{"TowerMenu"});
    // The ## of the text is filled with the menu's unlockCount, 5.
    EXPECT_EQ(At<platform::Text>("UIManager/Message")->text, "Runes open on day 5");

    // Unlocking has to hide the lock image as well as let the menu open.
    Menu(UIManager::Rune)->SetLocked(false);
    EXPECT_FALSE(At("UIManager/RuneMenu/Lock")->activeSelf());
    EXPECT_NE(ui().OpenMenu(UIManager::Rune), nullptr);
    EXPECT_EQ(Stack(), Strings{"RuneMenu"});
}

TEST_F(WindowStackTest, BackKeyClosesThePopupThenTheMenuThenOffersToQuit) {
    Build();
    int cancels = 0;
    ui().OpenMenu(UIManager::Tower);
    // The OK action does nothing and the cancel action counts, so the test can tell which of the
    // two the back key runs.
    ui().OpenPopup("Buy?", [] {}, [&] { ++cancels; });
    // The outer brackets are needed because the macro would take the comma between the braces as
    // one between its arguments.
    EXPECT_EQ(Stack(), (Strings{"TowerMenu", "OkPopup"}));
    EXPECT_TRUE(Menu(UIManager::Tower)->isOpened);

    BackKey();
    EXPECT_EQ(Stack(), Strings{"TowerMenu"});
    EXPECT_EQ(cancels, 1);  // the back key counts as cancel
    BackKey();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Menu(UIManager::Tower)->isOpened);

    // With an empty stack there is nothing to close, so the key opens the quit question in the
    // shared OK popup instead.
    BackKey();
    EXPECT_EQ(Stack(), Strings{"OkPopup"});
    EXPECT_EQ(Popup("OkPopup")->message(), "Quit the game?");
    EXPECT_EQ(At<platform::Text>("UIManager/OkPopup/OK/Label")->text, "Yes");
    EXPECT_EQ(At<platform::Text>("UIManager/OkPopup/Cancel/Label")->text, "No");
    // Confirming only raises a request count on the services, so the test process keeps running.
    ASSERT_EQ(Press("UIManager/OkPopup/OK"), platform::PressResult::Pressed);
    EXPECT_EQ(game->services().quitRequests, 1);
}

TEST_F(WindowStackTest, ALevelTwoPopupOverLevelTwoReplacesItButNotTheMenuBelow) {
    Build();
    ui().OpenMenu(UIManager::Tower);
    // Text with two actions goes to OkPopup, while text alone goes to MessagePopup. Both are level
    // 2, so the second replaces the first, and the level 1 menu below them stays.
    ui().OpenPopup("first", nullptr, nullptr);
    ui().OpenPopup("a message");
    EXPECT_EQ(Stack(), (Strings{"TowerMenu", "MessagePopup"}));
    // A new menu closes everything of its level and above.
    ui().OpenMenu(UIManager::Magic);
    EXPECT_EQ(Stack(), Strings{"MagicMenu"});
    EXPECT_FALSE(Popup("MessagePopup")->isOpened);
}

TEST_F(WindowStackTest, TheCloseAnimationRunsBeforeOnCloseAndTheAction) {
    Build();
    auto* popup = Popup("AnimatedPopup");
    bool cancelled = false;
    // Set directly on the popup, since it is opened by itself rather than through
    // UIManager::OpenPopup.
    popup->SetOnCancel([&] { cancelled = true; });
    popup->Open();
    // 40 frames are 0.625 s, so the 0.5 s animation is over with some margin and the scale stands
    // at 1.
    Frames(40);  // the opening animation's 0.5 s
    EXPECT_FLOAT_EQ(popup->localScale.x, 1);

    // Cancelling starts the shrinking animation and only marks the popup as closing. Code that
    // tests isOpened alone still sees an open window during this time.
    popup->OnCancel();
    EXPECT_TRUE(popup->isClosing);
    // 16 frames are 0.25 s of the 0.5 s, so the scale must lie strictly between 1 and 0 and the
    // action must not have run yet.
    Frames(16);  // half of it
    EXPECT_TRUE(popup->isOpened);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(cancelled);
    EXPECT_LT(popup->localScale.x, 1);
    EXPECT_GT(popup->localScale.x, 0);
    // Still the top window until it has closed.
    EXPECT_EQ(Stack(), Strings{"AnimatedPopup"});

    // Together with the 16 frames before, this makes 0.625 s, past the end of the animation. Only
    // now do the flags change, the node turn inactive and the action run.
    Frames(24);
    EXPECT_FALSE(popup->isOpened);
    EXPECT_FALSE(popup->isClosing);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(cancelled);
}

TEST_F(WindowStackTest, ALockedWindowIgnoresCloseAndTheBackKey) {
    Build();
    auto* locked = Popup("LockedPopup");
    locked->Open();
    // Close returns without effect while uiLock is set, even when code calls it directly.
    locked->Close();
    EXPECT_TRUE(locked->isOpened);
    BackKey();
    EXPECT_TRUE(locked->isOpened);
    // The key is used up by the locked window: it neither reaches a window below nor opens the
    // quit question.
    EXPECT_EQ(Stack(), Strings{"LockedPopup"});
    locked->uiLock = false;
    BackKey();
    EXPECT_FALSE(locked->isOpened);
}

TEST_F(WindowStackTest, CloseByLevelClosesFromThatLevelUp) {
    Build();
    ui().OpenMenu(UIManager::Tower);
    ui().OpenPopup("message");
    // This popup is locked in the scene and would ignore being closed, so the lock is taken off
    // first. It supplies the level 3 window over the menu at 1 and the message at 2.
    Popup("LockedPopup")->uiLock = false;
    Popup("LockedPopup")->Open();
    EXPECT_EQ(ui().topWindowLevel(), 3);
    // Closes levels 2 and 3 and leaves level 1. The argument is the lowest level to close, not the
    // highest to keep.
    ui().CloseByLevel(2);
    EXPECT_EQ(Stack(), Strings{"TowerMenu"});
    ui().CloseByLevel(1);
    EXPECT_TRUE(Stack().empty());
    // Zero stands for an empty stack; windows in this scene start at level 1.
    EXPECT_EQ(ui().topWindowLevel(), 0);
}

TEST_F(WindowStackTest, PopupActionsRunAfterThePopupHasClosed) {
    Build();
    auto* popup = Popup("OkPopup");
    // Starts as true so that the check below also fails when the action does not run at all.
    bool wasOpenInAction = true;
    std::string reopened;
    // The popup has to be closed, and done with its old actions, before it runs one. If it cleared
    // them afterwards, the "second" action set from inside would be lost.
    ui().OpenPopup("first", [&] {
        wasOpenInAction = popup->isOpened;
        // An action may open the same popup again with actions of its own.
        ui().OpenPopup("second", [&] { reopened = "second ok"; }, nullptr);
    }, nullptr);
    // This press closes "first" and runs its action, which opens the same popup again, so it is
    // open once more when Press returns.
    ASSERT_EQ(Press("UIManager/OkPopup/OK"), platform::PressResult::Pressed);
    EXPECT_FALSE(wasOpenInAction);
    EXPECT_TRUE(popup->isOpened);
    EXPECT_EQ(popup->message(), "second");
    ASSERT_EQ(Press("UIManager/OkPopup/OK"), platform::PressResult::Pressed);
    EXPECT_EQ(reopened, "second ok");
    EXPECT_FALSE(popup->isOpened);
}

TEST_F(WindowStackTest, WithoutAutoCloseTheActionRunsAtOnceAndThePopupStays) {
    Build();
    auto* popup = Popup("OkPopup");
    // Without autoClose a press leaves the popup and its actions in place, so two presses run the
    // same action twice.
    popup->autoClose = false;
    int oks = 0;
    ui().OpenPopup("keep", [&] { ++oks; }, nullptr);
    Press("UIManager/OkPopup/OK");
    Press("UIManager/OkPopup/OK");
    EXPECT_EQ(oks, 2);
    EXPECT_TRUE(popup->isOpened);
}

TEST_F(WindowStackTest, AnInstantMessageReplacesThePreviousOne) {
    Build();
    auto* text = At<platform::Text>("UIManager/Message");
    ui().ShowInstantMessage("NotEnoughGold");
    EXPECT_EQ(text->text, "NotEnoughGold");
    // The fade goes from 1 to 0 in 2 s, so 64 frames, one second, leave about 0.5. The tolerance
    // covers several frames, each worth 1/128.
    Frames(64);  // half of the fade
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f);
    ui().ShowInstantMessage("RuneMenuIsLocked");
    EXPECT_EQ(text->text, "Runes open on day ##");
    // The fade starts over for the new line.
    Frames(1);
    // One frame into a new fade the alpha is about 0.992. A fade that had carried on from the old
    // message would be near 0.49.
    EXPECT_GT(text->color.a, 0.95f);
    // 141 frames since the second message are about 2.2 s, past the 2 s fade.
    Frames(140);
    EXPECT_FLOAT_EQ(text->color.a, 0);
}

TEST_F(WindowStackTest, EnergySavingHidesTheMapAndDropsTheFrameRate) {
    Build();
    ui().SetMapVisible(false);
    EXPECT_EQ(game->services().targetFrameRate, 16);
    // Camera and cover are switched as opposites: the cover is active exactly while the camera is
    // not.
    EXPECT_FALSE(At("UIManager/MapCamera")->activeSelf());
    EXPECT_TRUE(At("UIManager/MapCover")->activeSelf());
    ui().SetMapVisible(true);
    EXPECT_EQ(game->services().targetFrameRate, 60);
    EXPECT_TRUE(At("UIManager/MapCamera")->activeSelf());
    EXPECT_FALSE(At("UIManager/MapCover")->activeSelf());
    ui().SetMapVisible(false);
    // Kept with the other settings, which the battle set-up applies.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("EnergyReduceMode", 1), 0);
    ui().SetMapVisible(true);
    // Applies the stored setting again; as the map was just made visible, the rate has to stay at
    // 60.
    ui().ApplyMapVisible();
    EXPECT_EQ(game->services().targetFrameRate, 60);
}

TEST_F(WindowStackTest, BackgroundsChangeEveryTenStagesAndCycle) {
    Build();
    struct Case {
        int stage;
        const char* background;
    };
    // The cases fit (stage - 1) / 10 modulo 4: stage 40 gives 3, stage 41 gives 4 and wraps to 0,
    // stage 95 gives 9 and wraps to 1. The first entry spells out Case so that the list's element
    // type can be deduced.
    for (Case c : {Case{1, "Bg0"}, {10, "Bg0"}, {11, "Bg1"}, {40, "Bg3"}, {41, "Bg0"}, {95, "Bg1"}})
        EXPECT_EQ(ui().GetStageBackground(c.stage), c.background) << "stage " << c.stage;
}

// ---- layouts refused at load

TEST(WindowLayoutTest, ALayoutNamingAMissingOperationOrWidgetIsRefusedWithItsPath) {
    // This is a plain TEST without the fixture, so it registers the types itself.
    RegisterGameTypes();
    struct Case {
        const char* json;
        const char* expected;
    };
    // One unknown operation, two paths without a child and one value of the wrong type. The error
    // names the field by a path in which a slash inside a key is written ~1, as in JSON Pointer,
    // so "Panel/OK" appears as Panel~1OK.
    const Case cases[] = {
        {R"({ "Bad": { "type": "UIMessagePopup", "fields": { "buttons": { "Panel/OK": "OnMaybe" } },
                       "children": [ { "name": "Panel", "type": "Widget",
                       "children": [ { "name": "OK", "type": "UICustomButton" } ] } ] } })",
         "bad.json: /Bad/fields/buttons/Panel~1OK: UIMessagePopup has no operation \"OnMaybe\""},
        {R"({ "Bad": { "type": "UIMessagePopup", "fields": { "buttons": { "Yes": "OnOK" } } } })",
         "bad.json: /Bad/fields/buttons: no child \"Yes\" in this template"},
        {R"({ "Bad": { "type": "UIMenu", "fields": { "texts": { "Title": "Setting" } } } })",
         "bad.json: /Bad/fields/texts: no child \"Title\" in this template"},
        {R"({ "Bad": { "type": "UIMenu", "fields": { "texts": { "Title": 3 } } } })",
         "bad.json: /Bad/fields/texts/Title: expected a string, got an integer"},
    };
    for (const Case& c : cases) {
        // A new library for each case, since they all define "Bad" and an earlier one must not
        // affect the check at the end.
        platform::TemplateLibrary lib;
        try {
            lib.LoadText(c.json, "bad.json");
            ADD_FAILURE() << "loaded: " << c.json;
        } catch (const platform::TemplateLoadError& e) {
            // Looks for the text inside the message, so wording around it may change without
            // breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // A refused text must not leave a half-loaded template behind.
        EXPECT_FALSE(lib.Has("Bad"));
    }
}

}  // namespace

namespace {

TEST_F(WindowStackTest, TheBackKeyDuringACloseAnimationClosesAtOnce) {
    Build();
    auto* popup = Popup("AnimatedPopup");
    int cancels = 0;
    popup->SetOnCancel([&] { ++cancels; });
    popup->Open();
    Frames(40);
    // The first key starts the close animation, so the popup is still on the stack when the second
    // key arrives.
    BackKey();
    EXPECT_TRUE(popup->isClosing);
    // The second key skips the rest of the animation and closes the popup within its own frame.
    BackKey();
    EXPECT_FALSE(popup->isOpened);
    EXPECT_TRUE(Stack().empty());
    // Runs past the time at which the animation would have ended. If that end closed the popup
    // again, the cancel action would be counted twice.
    Frames(40);  // the animation's own end finds it closed
    EXPECT_EQ(cancels, 1);
}

}  // namespace

namespace {

// A menu built at run time after the popups, covering the screen with a row that takes taps, and
// the confirmation's button in the middle of the screen.
constexpr const char* kCoverSceneJson = R"({
  "CoverMenu": { "type": "UIMenu", "position": [540, 960, 0],
                 "fields": { "uiLevel": 1, "isInstant": true, "sizeDelta": [1080, 1920] },
                 "children": [ { "name": "Row", "type": "UICustomButton", "fields": { "sizeDelta": [1080, 1920] } } ] },
  "UiCoverScene": { "base": "UiTestScene", "children": [
    { "name": "UIManager", "fields": {
        "menuList": ["UIManager/TowerMenu", "UIManager/MagicMenu", "UIManager/ApprenticeMenu", "UIManager/RuneMenu",
                     "UIManager/DungeonMenu", "UIManager/ShopMenu", "UIManager/AchievementMenu", ""],
        "menuTemplates": ["", "", "", "", "", "", "", "CoverMenu"], "root": "UIManager" },
      "children": [ { "name": "OkPopup", "position": [540, 960, 0],
                      "children": [ { "name": "OK", "fields": { "sizeDelta": [300, 100] } },
                                    { "name": "Cancel", "position": [0, -300, 0] } ] } ] } ] }
})";

TEST_F(WindowStackTest, APopupDrawsAndTakesTapsAboveTheWindowItWasOpenedFrom) {
    // The extended scene leaves the last menuList entry blank and names CoverMenu at the same
    // position of menuTemplates. That is the Setting slot, so opening it yields a menu made from
    // the template.
    Build(kCoverSceneJson, "UiCoverScene");
    UIMenu* menu = ui().OpenMenu(UIManager::Setting);
    ASSERT_NE(menu, nullptr);
    bool confirmed = false;
    ui().OpenPopup("Import?", [&] { confirmed = true; }, nullptr);
    EXPECT_EQ(Stack(), (Strings{"CoverMenu", "OkPopup"}));

    platform::Engine& e = game->engine();
    auto* ok = At("UIManager/OkPopup/OK");
    const platform::Vec2 middle = platform::ScreenCenterOf(*ok);
    // The menu's row is 1080 by 1920 and covers the whole screen, so it would receive this tap if
    // the popup were not in front.
    platform::Node* hit = e.input().ReceiverAt(e.sceneRoot(), e.persistentRoot(), middle);
    EXPECT_EQ(hit, ok) << (hit ? hit->Path() : "nothing there");
    // Drawn after everything of the menu.
    size_t menuLast = 0, popupFirst = 0, i = 0;
    // This call takes the persistent root first, while ReceiverAt above takes the scene root
    // first.
    for (const platform::VisibleNode& v : platform::CollectVisible(e.persistentRoot(), e.sceneRoot())) {
        ++i;
        if (v.node == menu || v.node->IsDescendantOf(menu)) menuLast = i;
        // Keeps the first match only, while menuLast moves on to the last, so the comparison
        // covers the menu with all its visible descendants. A popup that is not visible leaves 0
        // and fails.
        if (!popupFirst && v.node == Popup("OkPopup")) popupFirst = i;
    }
    EXPECT_GT(popupFirst, menuLast);

    // Repeats the check through real input: the click must reach the button, run the action and
    // close just the popup.
    e.input().QueueClick(middle);
    Frames(2);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(Stack(), Strings{"CoverMenu"});
}

}  // namespace
