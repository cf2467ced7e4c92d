#pragma once
#include "platform/widgets/Widget.h"

namespace platform {

// A widget that draws something (a picture or a text). It is hit by the pointer (unless
// raycastTarget is off) but only as a surface: the event goes to the nearest parent that takes it,
// so a picture inside a button presses the button, and a picture over the map blocks the tap.
class Graphic : public Widget {
  public:
    Graphic() { raycastTarget = true; }

    Color color;
    // Set by a selectable's colour-tint look (run-time, never from a template); multiplies `color`.
    Color tint;

    Color TintedColor() const { return color * tint; }
    bool ReceivesPointer() const override { return false; }
};

}  // namespace platform
