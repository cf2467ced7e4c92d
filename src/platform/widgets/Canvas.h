#pragma once
#include "platform/widgets/Widget.h"

namespace platform {

// The root of a screen layout: always covers the whole screen, and scales its children so that a
// layout made for `referenceResolution` fits any screen. The scale blends between fitting the width
// (matchWidthOrHeight 0) and fitting the height (1) on a logarithmic scale, so that halfway between
// a too-wide and a too-tall screen the layout is neither shrunk nor grown more than the other.
class Canvas : public Widget {
  public:
    // Zero: one layout unit is one pixel.
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;

    // Pixels per layout unit.
    float scaleFactor() const;
    // The canvas's size in layout units.
    Vec2 canvasSize() const;

    LayoutFrame ChildFrame() const override;
};

}  // namespace platform
