#pragma once
#include "platform/widgets/Widget.h"

namespace platform {

// Fits its rectangle to the screen's safe area (the part free of notches and rounded corners), as
// reported by the platform, whenever that or the screen size changes. Place it directly under a
// widget that covers the whole screen (a Canvas); its anchors are then the safe area's fractions of
// the screen.
class SafeArea : public Widget {
  public:
    // Applies the current safe area at once.
    void Apply();
    const Rect& appliedSafeArea() const { return applied_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnUpdate() override;

  private:
    Rect applied_;
    Vec2 appliedScreen_;
};

}  // namespace platform
