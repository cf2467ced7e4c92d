/*
 * Fits a list of widgets to the device's safe area through their anchors and scales the canvas
 * along with it. ApplySafeArea remembers what it last applied and returns early when nothing has
 * changed, which keeps the repeated check cheap. SetUiScale clears that memory to force a new
 * pass.
 */
#include "ui/UISafeAreaController.h"

#include "platform/Engine.h"

namespace runehold {

void UISafeAreaController::ApplySafeArea() {
    const platform::Screen& s = engine().screen();
    const platform::Rect r = s.safeArea;
    const platform::Vec2 size{s.width, s.height};
    if (r == safeArea && size == screenSize) return;
    safeArea = r;
    screenSize = size;
    // Both are divided by below.
    if (s.width <= 0 || s.height <= 0) return;
    if (auto* scaler = canvasScaler.get()) {
        // Scaled from the scaler's own resolution each time, so repeated changes do not compound.
        if (!hasReference_) {
            referenceResolution_ = scaler->referenceResolution;
            hasReference_ = true;
        }
        // A safe width of 1800 on a 2000 wide screen at scale 1.5 gives 0.9 * 1.5 = 1.35, so a
        // reference width of 1080 becomes 800. A scale of zero or less counts as 1.
        const float divisor = r.width / s.width * (uiScale > 0 ? uiScale : 1);
        if (divisor > 0)
            scaler->referenceResolution = {referenceResolution_.x / divisor, referenceResolution_.y / divisor};
    }
    for (auto& ref : safeAreaList) {
        platform::Widget* w = ref.get();
        if (!w) continue;
        // Anchors are fractions of the screen: a safe area from x = 100 to 1900 of 2000 gives 0.05
        // and 0.95.
        w->anchorMin = {r.x / s.width, r.y / s.height};
        w->anchorMax = {(r.x + r.width) / s.width, (r.y + r.height) / s.height};
    }
}

void UISafeAreaController::SetUiScale(float scale) {
    uiScale = scale;
    // Applied again even where the safe area has not changed.
    safeArea = {};
    screenSize = {};
    ApplySafeArea();
}

void UISafeAreaController::OnEnabled() {
    ApplySafeArea();
    safeAreaControl_ = StartSequence(SafeAreaControl());
}

void UISafeAreaController::OnDisabled() {
    StopSequence(safeAreaControl_);
}

platform::Sequence UISafeAreaController::SafeAreaControl() {
    // Has no end of its own; OnDisabled stops it.
    for (;;) {
        co_await platform::Seconds(1);
        ApplySafeArea();
    }
}

}  // namespace runehold
