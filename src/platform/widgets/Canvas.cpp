/*
 * Derives one scale from the screen size and the reference resolution; the canvas size and the
 * children's frame both follow from it.
 */
#include "platform/widgets/Canvas.h"

#include <cmath>

#include "platform/Engine.h"

namespace platform {

float Canvas::scaleFactor() const {
    const Screen& s = engine().screen();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.width <= 0 || s.height <= 0) return 1;
    float logW = std::log2(s.width / referenceResolution.x);
    float logH = std::log2(s.height / referenceResolution.y);
    // Blending logarithms balances ratios: with a width ratio of 2, a height ratio of 0.5 and a
    // match of 0.5, the result is 1, where a plain average gives 1.25.
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::canvasSize() const {
    const Screen& s = engine().screen();
    float f = scaleFactor();
    return {s.width / f, s.height / f};
}

LayoutFrame Canvas::ChildFrame() const {
    LayoutFrame f;
    float k = scaleFactor();
    f.scale = {k, k};
    Vec2 sz = canvasSize();
    f.rect = {0, 0, sz.x, sz.y};
    return f;
}

}  // namespace platform
