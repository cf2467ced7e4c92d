/*
 * Keeps a number within the slider's range and turns it into anchors for the fill and the handle.
 * A press or drag becomes a fraction along the slider and goes through SetNormalizedValue to
 * SetValue, so pointer and code share the same cleaning and event. Changing the value does not
 * move the visuals; that waits for UpdateVisuals.
 */
#include "platform/widgets/Slider.h"

#include <cmath>

#include "platform/Input.h"

namespace platform {

float Slider::Clean(float v) const {
    float lo = minValue < maxValue ? minValue : maxValue;
    float hi = minValue < maxValue ? maxValue : minValue;
    // NaN fails both comparisons below and would pass through unchanged, so it becomes the lower
    // bound first.
    if (std::isnan(v)) v = lo;
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clean(v);
    // Compared after cleaning, so dragging on past an end raises no further events, nor does 2.2
    // with wholeNumbers when the value is already 2.
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    // A range running downwards works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Lerp(minValue, maxValue, Clamp01(n)));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis =
        (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    if (Widget* fill = fillRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        float* lo = axis == 0 ? &mn.x : &mn.y;
        float* hi = axis == 0 ? &mx.x : &mx.y;
        // At 0.3 the fill covers 0 to 0.3 of its parent, or 0.7 to 1 when reversed.
        if (reverse)
            *lo = 1 - n;
        else
            *hi = n;
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (Widget* handle = handleRect.get()) {
        float at = reverse ? 1 - n : n;
        Vec2 mn{0, 0}, mx{1, 1};
        if (axis == 0)
            mn.x = mx.x = at;
        else
            mn.y = mx.y = at;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::OnCreated() {
    Selectable::OnCreated();
    // Assigned directly, so bringing the starting value into range raises no event.
    value = Clean(value);
    UpdateVisuals();
}

void Slider::SyncDisplay() {
    Selectable::SyncDisplay();
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 p) {
    const Widget* area = this;
    // The fill's anchors are fractions of its parent, so the pointer is measured across that same
    // rectangle to make the fill end under it.
    if (Widget* fill = fillRect.get())
        if (auto* fa = dynamic_cast<const Widget*>(fill->parent())) area = fa;
    Rect r = area->ScreenRect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float span = horizontal ? r.width : r.height;
    if (span <= 0) return;
    float n = horizontal ? (p.x - r.x) / span : (p.y - r.y) / span;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace platform
