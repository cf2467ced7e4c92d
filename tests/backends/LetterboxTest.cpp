#include "backends/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace runehold::backends {
namespace {

using platform::Rect;
using platform::Vec2;

struct FitCase {
    Vec2 window;
    float scale;
    Vec2 offset;
};

TEST(LetterboxTest, ThePortraitScreenFitsEveryWindowWithBarsOnTheSidesLeftOver) {
    const FitCase cases[] = {
        {{1080, 1920}, 1.0f, {0, 0}},      // the reference itself
        {{540, 960}, 0.5f, {0, 0}},        // same shape, half size
        {{1920, 1080}, 0.5625f, {656.25f, 0}},  // a landscape monitor: bars left and right
        {{1080, 2400}, 1.0f, {0, 240}},    // a tall phone: bars above and below
        {{800, 800}, 800.0f / 1920.0f, {(800 - 1080 * (800.0f / 1920.0f)) / 2, 0}},
    };
    for (const FitCase& c : cases) {
        const Letterbox l = Letterbox::Fit({1080, 1920}, c.window);
        EXPECT_FLOAT_EQ(l.scale, c.scale) << c.window.x << "x" << c.window.y;
        EXPECT_FLOAT_EQ(l.offset.x, c.offset.x) << c.window.x << "x" << c.window.y;
        EXPECT_FLOAT_EQ(l.offset.y, c.offset.y) << c.window.x << "x" << c.window.y;
        const Rect pic = l.Picture();
        EXPECT_LE(pic.xMax(), c.window.x + 0.01f);
        EXPECT_LE(pic.yMax(), c.window.y + 0.01f);
    }
}

TEST(LetterboxTest, WindowPointsMapBackToTheReferencePointsTheyShow) {
    const Letterbox l = Letterbox::Fit({1080, 1920}, {1920, 1080});
    // The reference's lower-left corner is the picture's bottom left in the window (y grows down there).
    const Vec2 corner = l.ToWindow(Vec2{0, 0});
    EXPECT_FLOAT_EQ(corner.x, l.offset.x);
    EXPECT_FLOAT_EQ(corner.y, 1080);
    for (Vec2 ref : {Vec2{0, 0}, Vec2{540, 960}, Vec2{1080, 1920}, Vec2{75, 90}}) {
        Vec2 back;
        ASSERT_TRUE(l.ToReference(l.ToWindow(ref), back));
        EXPECT_NEAR(back.x, ref.x, 1e-3f);
        EXPECT_NEAR(back.y, ref.y, 1e-3f);
    }
    // A rectangle keeps its size times the scale and turns upside down.
    const Rect r = l.ToWindow(Rect{100, 200, 300, 400});
    EXPECT_FLOAT_EQ(r.width, 300 * l.scale);
    EXPECT_FLOAT_EQ(r.y, (1920 - 600) * l.scale);
}

TEST(LetterboxTest, APressOnABarIsOutsideThePicture) {
    const Letterbox l = Letterbox::Fit({1080, 1920}, {1920, 1080});
    Vec2 p;
    EXPECT_FALSE(l.ToReference({10, 540}, p));
    EXPECT_FALSE(l.ToReference({1910, 540}, p));
    EXPECT_TRUE(l.ToReference({960, 540}, p));
    EXPECT_FALSE(Letterbox::Fit({1080, 1920}, {0, 0}).ToReference({0, 0}, p));
}

}  // namespace
}  // namespace runehold::backends
