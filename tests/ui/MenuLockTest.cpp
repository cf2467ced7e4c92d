// The eight menu buttons locked by the player's progress: which menus the game's layout locks at
// which best day and rebirth count, and the message each locked button shows instead of opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/UIPlayer.h"
#include "game/MainScene.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/Text.h"
#include "support/PlayUntilBattle.h"
#include "ui/UIManager.h"
#include "ui/UIMenu.h"
#include "UiTestGame.h"

using namespace runehold;
using namespace runehold::uitest;

namespace {

using MenuNames = std::vector<std::string>;

// Indexed by menu number. Each name serves twice: as the expected entry in the open-menu stack,
// and with "IsLocked" added as the key of the lock message.
const char* const kMenuNames[UIManager::kMenuCount] = {"TowerMenu",   "MagicMenu", "ApprenticeMenu",
                                                       "RuneMenu",    "DungeonMenu", "ShopMenu",
                                                       "AchievementMenu", "SettingMenu"};

class MenuLockTest : public UiGameTest {
  protected:
    // The cast is unchecked, so it relies on the fixture having installed TestTexts as the text
    // manager.
    TestTexts& texts() { return *static_cast<TestTexts*>(game->gameManager()->locMgr()); }
    std::string Shown() { return At<platform::Text>("UIManager/Message")->text; }
};

// Any of the eight menus given an unlock day stays shut before it, with its own message naming the day.
TEST_F(MenuLockTest, EachMenuWithAnUnlockDayShowsItsOwnMessageUntilThatDay) {
    Build();
    for (int idx = 0; idx < UIManager::kMenuCount; ++idx) {
        SCOPED_TRACE(kMenuNames[idx]);
        const std::string key = std::string(kMenuNames[idx]) + "IsLocked";
        // The "##" is where the day goes: for index 3 the day is 13, and the message must read
        // "RuneMenu from day 13".
        texts().texts[key] = std::string(kMenuNames[idx]) + " from day ##";
        UIMenu* menu = Menu(idx);
        menu->SetLocked(false);
        menu->unlockDay = 10 + idx;
        // The lock flag is cleared again once the day is set, so the refusal below has to come
        // from the day and not from a flag set earlier.
        menu->SetLocked(false);
        // One day short of the unlock day. For index 3 that is best day 12, which is refused,
        // while best day 13 further down opens the menu.
        UIPlayer::instance()->SetMaxStageNo(9 + idx);

        EXPECT_EQ(ui().OpenMenu(idx), nullptr);
        EXPECT_FALSE(menu->isOpened);
        EXPECT_EQ(Stack(), MenuNames{});
        EXPECT_EQ(Shown(), std::string(kMenuNames[idx]) + " from day " + std::to_string(10 + idx));

        UIPlayer::instance()->SetMaxStageNo(10 + idx);
        EXPECT_EQ(ui().OpenMenu(idx), menu);
        EXPECT_EQ(Stack(), MenuNames{kMenuNames[idx]});
        // The next round expects an empty stack, so this menu is closed and given two frames to
        // go. Its unlock day is then put back to 0.
        menu->Close();
        Frames(2);
        menu->unlockDay = 0;
    }
}

// The day and the rebirth are separate conditions and both must hold. Each case sets the two
// values, refreshes, and then compares the lock flag, the cover on the button and the result of
// opening.
TEST_F(MenuLockTest, ARebirthLockHoldsPastTheDayUntilTheFirstRebirth) {
    Build();
    UIMenu* rune = Menu(UIManager::Rune);
    rune->unlockDay = 201;
    rune->unlockNeedsRebirth = true;
    struct Case {
        int bestDay, rebirths;
        bool locked;
    };
    // Day 200 with a rebirth fails on the day, and day 500 without one fails on the rebirth. Day
    // 201 with one rebirth is the first case that meets both.
    const Case cases[] = {{1, 0, true}, {200, 1, true}, {201, 0, true}, {500, 0, true}, {201, 1, false}, {900, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "best day " << c.bestDay << ", rebirths " << c.rebirths);
        UIPlayer::instance()->SetMaxStageNo(c.bestDay);
        UIPlayer::instance()->SetRebirthCount(c.rebirths);
        ui().RefreshRuneMenu();
        EXPECT_EQ(rune->isLocked, c.locked);
        // The button's lock cover follows.
        EXPECT_EQ(At("UIManager/RuneMenu/Lock")->activeSelf(), c.locked);
        EXPECT_EQ(ui().OpenMenu(UIManager::Rune) != nullptr, !c.locked);
        // An open menu would carry over into the next case, so it is closed first.
        if (rune->isOpened) rune->Close();
        Frames(2);
    }
}

// The game's own layout: dungeons from day 101, runes from day 201 with a first rebirth, the rest open.
TEST(MenuLockGameTest, TheGamesMenusLockByBestDayAndRebirthAndTheirButtonsSaySo) {
    RegisterGameTypes();
    GameBuilder b;
    UseMainScene(b, DefaultAssetsDir());
    b.FirstPlay(false);
    auto game = b.Build();
    ASSERT_TRUE(runehold::testing::PlayUntilBattle(*game));
    UIManager& ui = *UIManager::instance();
    UIPlayer& wallet = *UIPlayer::instance();
    const std::string buttons = "MainScene/UIManager/MenuButtons/";
    struct Case {
        int bestDay, rebirths;
        MenuNames locked;
    };
    // The days sit on both sides of each border: 100 and 101 for the dungeon, then 201 without and
    // with a rebirth for the rune menu.
    const Case cases[] = {
        {1, 0, {"Rune", "Dungeon"}},
        {100, 0, {"Rune", "Dungeon"}},
        {101, 0, {"Rune"}},
        {201, 0, {"Rune"}},
        {201, 1, {}},
    };
    // In the order of the menu numbers, since the loop uses one index for both the name and the
    // menu. The names also complete the button paths.
    const MenuNames names = {"Tower", "Magic", "Apprentice", "Rune", "Dungeon", "Shop", "Achievement", "Setting"};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "best day " << c.bestDay << ", rebirths " << c.rebirths);
        wallet.SetMaxStageNo(c.bestDay);
        wallet.SetRebirthCount(c.rebirths);
        ui.RefreshAllMenu();
        for (int idx = 0; idx < UIManager::kMenuCount; ++idx) {
            SCOPED_TRACE(names[idx]);
            const bool locked = std::find(c.locked.begin(), c.locked.end(), names[idx]) != c.locked.end();
            // A button may lack a cover as long as its menu is open in this case. A missing cover
            // fails only where the menu must be locked.
            if (platform::Node* cover = platform::FindByPath(game->engine(), buttons + names[idx] + "/Lock"))
                EXPECT_EQ(cover->activeSelf(), locked);
            else
                EXPECT_FALSE(locked) << "a locked menu's button has no lock cover";
            // Pressed as a player would.
            ASSERT_EQ(platform::Press(game->engine(), buttons + names[idx]), platform::PressResult::Pressed);
            game->Step();
            UIMenu* menu = ui.GetMenu(idx);
            // A menu that has not been opened may be null, which counts as closed.
            EXPECT_EQ(menu != nullptr && menu->isOpened, !locked);
            if (locked) {
                auto* line = platform::FindByPath<platform::Text>(game->engine(), "MainScene/UIManager/InstantMessage");
                // Only Rune and Dungeon occur in the locked lists, so a locked name other than
                // Dungeon is Rune. Its message names day 201 even when the day is reached and only
                // the rebirth is lacking.
                const std::string day = names[idx] == "Dungeon" ? "101" : "201";
                EXPECT_NE(line->text.find(day), std::string::npos) << line->text;
            }
            ui.CloseUIAll();
            // Lets the closing finish before the next button is pressed.
            for (int f = 0; f < 30; ++f) game->Step();
        }
    }
}

}  // namespace
