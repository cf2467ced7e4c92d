// The desktop front end on SDL's window-less drivers: its loop ends when the game itself asks to
// close, saving as the window's close does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/UIBattleMap.h"
#include "core/GAMEManager.h"
#include "platform/WidgetPath.h"
#include "runehold/FrontEnd.h"
#include "ui/UIManager.h"

using namespace runehold;

namespace {

class FrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dataDir = std::filesystem::temp_directory_path() /
                  ("runehold-frontend-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    FrontEndOptions Options() const {
        FrontEndOptions o;
        o.width = 270;
        o.height = 480;
        o.seed = 17;
        o.dataDir = dataDir.string();
        o.skipIntro = true;
        return o;
    }
    // Steps until the battle is on; false when the loop ended first.
    static bool UntilBattle(FrontEnd& front) {
        for (int i = 0; i < 900; ++i) {
            if (!front.Step()) return false;
            if (UIBattleMap* map = UIBattleMap::instance(); map && !map->isFirst) return true;
        }
        return false;
    }

    std::filesystem::path dataDir;
};

TEST_F(FrontEndTest, TheQuitConfirmationEndsTheLoopAndSaves) {
    FrontEnd front(Options());
    ASSERT_TRUE(front.Start());
    ASSERT_TRUE(UntilBattle(front));
    // The back key with no window open asks whether to quit; yes.
    UIManager::instance()->OnBackKey();
    ASSERT_EQ(platform::Press(UIManager::instance()->engine(), "MainScene/UIManager/Windows/OkPopup/Panel/OK"),
              platform::PressResult::Pressed);
    int steps = 0;
    while (front.Step() && steps < 10) ++steps;
    EXPECT_LT(steps, 10) << "the loop went on after the game asked to close";
    EXPECT_TRUE(GAMEManager::appIsFinished());
    EXPECT_EQ(front.Finish(), 0);
    EXPECT_FALSE(std::filesystem::is_empty(dataDir));
}

}  // namespace
