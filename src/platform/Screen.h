#pragma once
#include "platform/Math.h"

namespace platform {

// The device screen as the platform reports it: size in pixels, the safe area (the part not covered
// by notches and rounded corners, lower-left origin like every screen rectangle) and the density.
// Backends set it; the headless default is a portrait phone.
struct Screen {
    float width = 1080;
    float height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    float dpi = 420;

    Rect bounds() const { return {0, 0, width, height}; }
    // Sets the size and makes the whole screen safe.
    void SetSize(float w, float h) {
        width = w;
        height = h;
        safeArea = {0, 0, w, h};
    }
};

}  // namespace platform
