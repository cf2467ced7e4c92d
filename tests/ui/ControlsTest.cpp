// The custom button's hold-to-repeat on the engine clock, its usable look and sound, the toggle,
// and the safe area.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "ui/UICustomButton.h"
#include "ui/UICustomToggle.h"
#include "ui/UISafeAreaController.h"
#include "UiTestGame.h"

using namespace runehold;
using namespace runehold::uitest;

namespace {

// Each template carries what one behaviour needs: RepeatButton has a picture for the unusable
// look, TintButton has colours and usableTrans 1 instead, and NoOffPicture has neither. Paths in
// fields start at the template's root, hence "Safe/Panel" on the Safe widget itself.
constexpr const char* kControlsJson = R"({
  "RepeatButton": { "type": "UICustomButton", "layer": 10,
    "fields": { "doPressAction": true, "soundName": "Tick", "transition": "None",
                "spriteState": { "disabledSprite": "Off" } },
    "children": [ { "name": "Icon", "type": "Image", "fields": { "sprite": "On" } } ] },
  "TintButton": { "type": "UICustomButton",
    "fields": { "usableTrans": 1, "transition": "None",
                "colors": { "normalColor": [1, 1, 1, 1], "disabledColor": [0.5, 0.5, 0.5, 1] } },
    "children": [ { "name": "Icon", "type": "Image", "fields": { "color": [1, 0, 0, 1] } } ] },
  "NoOffPicture": { "type": "UICustomButton", "fields": { "transition": "None" },
    "children": [ { "name": "Icon", "type": "Image", "fields": { "sprite": "On" } } ] },
  "OnToggle": { "type": "UICustomToggle",
    "fields": { "startValue": true, "playSound": false, "transition": "None",
                "spriteState": { "disabledSprite": "Checked" } },
    "children": [ { "name": "Icon", "type": "Image", "fields": { "sprite": "Empty" } } ] },
  "SafeScreen": { "type": "Canvas", "fields": { "referenceResolution": [1080, 1920] },
    "children": [ { "name": "Safe", "type": "UISafeAreaController",
                    "fields": { "safeAreaList": ["Safe/Panel"], "canvasScaler": "" },
                    "children": [ { "name": "Panel", "type": "Widget" } ] } ] }
})";

// The tests call Build(kControlsJson) first, since Make needs the engine of a built game and the
// templates given to it.
class ControlsTest : public UiGameTest {
  protected:
    // T has to fit the "type" of the named template.
    template <class T>
    T* Make(const char* name) {
        return game->engine().Instantiate<T>(name);
    }
};

TEST_F(ControlsTest, HoldingRepeatsAfterShrinkingWaitsAndTheReleaseClicksOnceMore) {
    Build(kControlsJson);
    auto* btn = Make<UICustomButton>("RepeatButton");
    std::vector<double> clicks;
    btn->onClick.AddListener([&] { clicks.push_back(game->engine().clock().time()); });
    const platform::Vec2 at = btn->ScreenCenter();
    // The event is only queued; the next frame delivers it, and the time read after that frame is
    // where the first wait starts.
    game->engine().input().QueuePointer({platform::PointerPhase::Down, at});
    Frames(1);
    const double pressed = game->engine().clock().time();
    Frames(2 * 64);  // two seconds held
    // Also guards the indexing below, which reads clicks[0] to clicks[5].
    ASSERT_GE(clicks.size(), 6u);
    const double expected[] = {0.5, 0.4, 0.3, 0.2, 0.1, 0.1};
    double last = pressed;
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Each wait ends at the first frame after it, so a wait reads up to one frame long.
        EXPECT_NEAR(clicks[i] - last, expected[i], kFrame + 1e-9) << "click " << i;
        // Measuring from the previous click rather than from the press keeps the lateness of
        // single frames from adding up.
        last = clicks[i];
    }
    // Fixed before the release, to tell the repeated clicks from the one that the release adds.
    const size_t held = clicks.size();
    EXPECT_EQ(sound().played.size(), held);
    EXPECT_EQ(sound().played.front(), "Tick");

    game->engine().input().QueuePointer({platform::PointerPhase::Up, at});
    Frames(1);
    EXPECT_EQ(clicks.size(), held + 1);  // the ordinary click of the release
    // A further second without a new click shows that the release ended the repeating.
    Frames(64);
    EXPECT_EQ(clicks.size(), held + 1);
    EXPECT_FALSE(btn->isRepeating());
}

// Forty frames are 0.625 s: past the first click at 0.5 s and inside the 0.4 s wait that follows.
// That wait still clicks at about 0.9 s; by the end, at about 1.6 s, a usable button would have
// clicked at 1.2 and 1.4 s too.
TEST_F(ControlsTest, AButtonMadeUnusableStopsRepeatingAfterTheCurrentWait) {
    Build(kControlsJson);
    auto* btn = Make<UICustomButton>("RepeatButton");
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    game->engine().input().QueuePointer({platform::PointerPhase::Down, btn->ScreenCenter()});
    Frames(40);  // the first click after 0.5 s
    EXPECT_EQ(clicks, 1);
    btn->SetUsable(false);
    Frames(64);
    EXPECT_EQ(clicks, 2);  // the wait under way still ends in a click
    EXPECT_FALSE(btn->isRepeating());
}

TEST_F(ControlsTest, TheUsableLookSwapsThePictureAndKeepsTheFirstOne) {
    Build(kControlsJson);
    auto* btn = Make<UICustomButton>("RepeatButton");
    auto* icon = static_cast<platform::Image*>(btn->Find("Icon"));
    btn->SetUsable(false);
    EXPECT_EQ(icon->sprite, "Off");
    // The icon already shows "Off" here. Remembering its picture again on this call would lose
    // "On", and the button could not get it back.
    btn->SetUsable(false);  // unchanged: the remembered picture stays "On"
    EXPECT_EQ(btn->defaultSprite, "On");
    btn->SetUsable(true);
    EXPECT_EQ(icon->sprite, "On");

    auto* tint = Make<UICustomButton>("TintButton");
    auto* red = static_cast<platform::Image*>(tint->Find("Icon"));
    tint->SetUsable(false);
    // The tint multiplies the icon's own colour: red (1, 0, 0) times (0.5, 0.5, 0.5) gives (0.5,
    // 0, 0). The white normal colour later gives the red back unchanged.
    EXPECT_EQ(red->color, (platform::Color{0.5f, 0, 0, 1}));
    tint->SetUsable(true);
    EXPECT_EQ(red->color, (platform::Color{1, 0, 0, 1}));
    // A button that is not usable still clicks.
    tint->SetUsable(false);
    EXPECT_TRUE(tint->Press());

    // Without a picture for the unusable look the button keeps its picture, dimmed, not a blank box.
    auto* plain = Make<UICustomButton>("NoOffPicture");
    auto* kept = static_cast<platform::Image*>(plain->Find("Icon"));
    plain->SetUsable(false);
    EXPECT_EQ(kept->sprite, "On");
    // The icon is white when usable, so its dimmed colour is the disabled colour itself.
    EXPECT_EQ(kept->color, plain->colors.disabledColor);
    plain->SetUsable(true);
    EXPECT_EQ(kept->sprite, "On");
    EXPECT_EQ(kept->color, (platform::Color{1, 1, 1, 1}));
}

// The toggle uses the unusable look for "on": disabledSprite "Checked" when on, the icon's own
// "Empty" when off. The listener is added after the toggle is made, so only later changes are
// recorded.
TEST_F(ControlsTest, AToggleStartingOnShowsTheUnusableLookAndATapTurnsItOff) {
    Build(kControlsJson);
    auto* toggle = Make<UICustomToggle>("OnToggle");
    auto* icon = static_cast<platform::Image*>(toggle->Find("Icon"));
    std::vector<bool> raised;
    toggle->onToggle.AddListener([&](bool on) { raised.push_back(on); });
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(icon->sprite, "Checked");
    toggle->Press();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(icon->sprite, "Empty");
    EXPECT_EQ(raised, std::vector<bool>{false});
    // The second argument decides whether listeners hear of the change: with false the picture
    // changes but the list stays at one entry, with true a second entry follows.
    toggle->SetOnOff(true, false);
    EXPECT_EQ(icon->sprite, "Checked");
    EXPECT_EQ(raised.size(), 1u);
    toggle->SetOnOff(false, true);
    EXPECT_EQ(raised, (std::vector<bool>{false, false}));
    EXPECT_TRUE(sound().played.empty());
}

// Anchors are shares of the screen: the bottom is 100 / 2000 = 0.05 and the top (100 + 1800) /
// 2000 = 0.95. The screen is set up before the canvas is made, because the first values are
// checked without running a frame.
TEST_F(ControlsTest, TheSafeAreaIsAppliedAtOnceAndCheckedEverySecond) {
    Build(kControlsJson);
    platform::Screen& screen = game->engine().screen();
    screen.SetSize(1000, 2000);
    screen.safeArea = {0, 100, 1000, 1800};
    auto* canvas = Make<platform::Canvas>("SafeScreen");
    auto* panel = static_cast<platform::Widget*>(canvas->Find("Safe/Panel"));
    EXPECT_EQ(panel->anchorMin, (platform::Vec2{0, 0.05f}));
    EXPECT_EQ(panel->anchorMax, (platform::Vec2{1, 0.95f}));

    // Now the sides are inset too: 50 / 1000 = 0.05 and (50 + 900) / 1000 = 0.95. The first 32
    // frames are half a second; 40 more pass the one-second check.
    screen.safeArea = {50, 100, 900, 1800};
    Frames(32);
    EXPECT_EQ(panel->anchorMin.x, 0);  // not yet: the check comes every second
    Frames(40);
    EXPECT_FLOAT_EQ(panel->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(panel->anchorMax.x, 0.95f);
    // The layout keeps its size on the narrower safe area: the reference resolution grows.
    EXPECT_NEAR(canvas->referenceResolution.x, 1080 / 0.9f, 0.01f);
}

}  // namespace
