#pragma once
#include "platform/Event.h"
#include "platform/widgets/Widget.h"

namespace platform {

// A viewport onto a larger content widget, moved by dragging or by setting the normalised
// position: (0, 0) shows the content's lower-left corner, (1, 1) its upper-right, so vertical 1 is
// the top of a list. Along an axis where the content fits in the viewport it stays put (the left or
// the top aligned). The viewport clips what it shows; without one set, the scroll view itself is
// the viewport. Dragging stops at the ends.
class ScrollView : public Widget {
  public:
    ScrollView() {
        raycastTarget = true;
        clipChildren = true;
    }

    Ref<Widget> content;
    Ref<Widget> viewport;
    bool horizontal = true;
    bool vertical = true;
    // Position applied when the view starts.
    Vec2 startPosition{0, 1};

    Event<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    // Moves the content by a screen distance, within the ends.
    void ScrollBy(Vec2 screenDelta);

    bool ReceivesPointer() const override { return true; }
    bool ReceivesDrag() const override { return true; }
    void OnCreated() override;
    void OnStart() override;
    void OnDrag(const PointerEvent& e) override;

  private:
    const Widget* view() const { return viewport ? viewport.get() : this; }
    // Content offsets (in the content's parent frame) that show each end, per axis.
    bool Range(Vec2& atMin, Vec2& atMax, Vec2& frameScale) const;
};

}  // namespace platform
