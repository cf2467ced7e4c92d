// Sliders: the value is kept at once, the fill and the handle are placed when the slider is drawn.
#include <gtest/gtest.h>

#include <memory>

#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/widgets/Slider.h"

using namespace platform;

namespace {

// A slider in a scene of its own. The pointers do not own anything: the nodes belong to the
// engine's tree and live as long as they stay in it.
struct SliderWorld {
    Engine engine;
    Slider* slider = nullptr;
    Widget* fill = nullptr;
    Widget* handle = nullptr;
    // The fill sits inside an area widget, the handle directly under the slider. The raw pointers
    // stay good through the moves below, because moving a unique_ptr passes on ownership and
    // leaves the object where it is.
    SliderWorld() {
        auto s = std::make_unique<Slider>();
        auto area = std::make_unique<Widget>();
        fill = area->AddChild(std::make_unique<Widget>());
        s->AddChild(std::move(area));
        handle = s->AddChild(std::make_unique<Widget>());
        s->fillRect = fill;
        s->handleRect = handle;
        slider = engine.sceneRoot().AddChild(std::move(s));
    }
    // The list itself is thrown away; what counts is that building it places the fill and the
    // handle.
    void Draw() {
        DrawList list;
        list.Build(engine);
    }
};

struct DirectionCase {
    const char* name;
    SliderDirection direction;
    Vec2 fillMin, fillMax, handleMin, handleMax;
};

class SliderDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

}  // namespace

// A quarter of the way (value 2 of 0..8) in each direction.
TEST_P(SliderDirectionTest, TheFillAndTheHandleShowTheValueWhenDrawn) {
    const DirectionCase& c = GetParam();
    SliderWorld w;
    w.slider->direction = c.direction;
    // With the lower end at 0, the value 2 lies at 2 / 8 = 0.25 of the way.
    w.slider->maxValue = 8;
    w.slider->SetValue(2);
    EXPECT_FLOAT_EQ(w.slider->value, 2) << "the value is kept at once";
    w.Draw();
    EXPECT_FLOAT_EQ(w.fill->anchorMin.x, c.fillMin.x);
    EXPECT_FLOAT_EQ(w.fill->anchorMin.y, c.fillMin.y);
    EXPECT_FLOAT_EQ(w.fill->anchorMax.x, c.fillMax.x);
    EXPECT_FLOAT_EQ(w.fill->anchorMax.y, c.fillMax.y);
    // The handle is a line across the slider at the value.
    EXPECT_FLOAT_EQ(w.handle->anchorMin.x, c.handleMin.x);
    EXPECT_FLOAT_EQ(w.handle->anchorMin.y, c.handleMin.y);
    EXPECT_FLOAT_EQ(w.handle->anchorMax.x, c.handleMax.x);
    EXPECT_FLOAT_EQ(w.handle->anchorMax.y, c.handleMax.y);
}

// In the two reversed directions the quarter is measured from the far end: 1 - 0.25 = 0.75. The
// fill then covers 0.75 to 1, and the handle has both its anchors at 0.75 along the slider and
// spans 0 to 1 across it.
INSTANTIATE_TEST_SUITE_P(
    Slider, SliderDirectionTest,
    ::testing::Values(DirectionCase{"LeftToRight", SliderDirection::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
                      DirectionCase{"RightToLeft", SliderDirection::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
                      DirectionCase{"BottomToTop", SliderDirection::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
                      DirectionCase{"TopToBottom", SliderDirection::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}}),
    [](const ::testing::TestParamInfo<DirectionCase>& i) { return std::string(i.param.name); });

TEST(Slider, ARangeWrittenDirectlyIsShownAtTheNextDrawAndEachChangeIsAnnouncedOnce) {
    SliderWorld w;
    int changes = 0;
    w.slider->onValueChanged.AddListener(nullptr, [&](float) { ++changes; });
    // A countdown sets the value every frame; nothing is placed until it is drawn.
    for (float v : {0.9f, 0.8f, 0.8f, 0.5f}) w.slider->SetValue(v);
    // Four calls but three changes: 0.9, 0.8 and 0.5. The listener is called inside SetValue,
    // before anything is drawn.
    EXPECT_EQ(changes, 3) << "setting the same value again is no change";
    w.Draw();
    EXPECT_FLOAT_EQ(w.fill->anchorMax.x, 0.5f);
    // Written straight to the field, with no call that could place anything. The value stays 0.5,
    // so the next draw shows 0.5 / 2 = 0.25.
    w.slider->maxValue = 2;
    w.Draw();
    EXPECT_FLOAT_EQ(w.fill->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(w.handle->anchorMin.x, 0.25f);
}
