#pragma once
#include "platform/Math.h"

namespace runehold::backends {

// Fits the game's reference screen into a window of any size: one uniform scale, centred, black bars
// on the two sides that are left over. Reference coordinates have their origin in the lower left
// (like every screen rectangle of the engine); window coordinates in the upper left (like SDL's).
struct Letterbox {
    platform::Vec2 reference{1080, 1920};
    platform::Vec2 window{1080, 1920};
    float scale = 1;
    platform::Vec2 offset;  // window pixels left and above the picture

    static Letterbox Fit(platform::Vec2 reference, platform::Vec2 window) {
        Letterbox l;
        l.reference = reference;
        l.window = window;
        if (reference.x <= 0 || reference.y <= 0 || window.x <= 0 || window.y <= 0) {
            l.scale = 0;
            return l;
        }
        const float sx = window.x / reference.x, sy = window.y / reference.y;
        l.scale = sx < sy ? sx : sy;
        l.offset = {(window.x - reference.x * l.scale) * 0.5f, (window.y - reference.y * l.scale) * 0.5f};
        return l;
    }

    // A reference rectangle as a window rectangle (x, y of its upper-left corner there).
    platform::Rect ToWindow(const platform::Rect& r) const {
        return {offset.x + r.x * scale, offset.y + (reference.y - r.y - r.height) * scale, r.width * scale,
                r.height * scale};
    }
    platform::Vec2 ToWindow(platform::Vec2 p) const {
        return {offset.x + p.x * scale, offset.y + (reference.y - p.y) * scale};
    }
    // A window point as a reference point; false when it lies on a bar (outside the picture).
    bool ToReference(platform::Vec2 windowPoint, platform::Vec2& out) const {
        if (scale <= 0) return false;
        out = {(windowPoint.x - offset.x) / scale, reference.y - (windowPoint.y - offset.y) / scale};
        return out.x >= 0 && out.y >= 0 && out.x <= reference.x && out.y <= reference.y;
    }
    // The picture's area in the window.
    platform::Rect Picture() const { return {offset.x, offset.y, reference.x * scale, reference.y * scale}; }
};

}  // namespace runehold::backends
