#pragma once
#include "platform/Event.h"
#include "platform/widgets/Selectable.h"

namespace platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set by code or by pressing and dragging along the slider.
// The fill widget stretches from the start to the value and the handle sits at the value, inside
// the fill's parent (the "fill area") or, without a fill, inside the slider itself.
// Set the value through SetValue: writing `value` directly skips clamping and the event.
// The fill and the handle are placed when drawn (SyncDisplay), so a value set every frame costs
// nothing more until something shows it.
class Slider : public Selectable {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<Widget> fillRect;
    Ref<Widget> handleRect;

    Event<float> onValueChanged;

    // Clamps (and rounds with wholeNumbers); raises onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    // Places the fill and the handle for the current value, range and direction.
    void UpdateVisuals();
    void SyncDisplay() override;

    bool ReceivesDrag() const override { return true; }
    void OnCreated() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

  private:
    float Clean(float v) const;
    void SetFromPointer(Vec2 screenPoint);
};

}  // namespace platform
