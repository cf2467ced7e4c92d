#pragma once
#include <string>

#include "platform/widgets/Graphic.h"

namespace platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture (a sprite by name) or, without one, a plain coloured rectangle.
class Image : public Graphic {
  public:
    std::string sprite;
    // Shown instead of `sprite` while set (a selectable's sprite-swap look; run-time only).
    std::string overrideSprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where the fill starts: for Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
    // radial fills 0..3 = bottom, right, top, left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1, used by Filled images
    bool preserveAspect = false;

    const std::string& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
    void SetFillAmount(float f) { fillAmount = Clamp01(f); }
};

}  // namespace platform
