/*
 * Turns the platform's safe rectangle into anchor fractions on enabling, then compares the screen
 * with the last applied values each frame and reapplies on a difference.
 */
#include "platform/widgets/SafeArea.h"

#include "platform/Engine.h"

namespace platform {

void SafeArea::Apply() {
    const Screen& s = engine().screen();
    applied_ = s.safeArea;
    appliedScreen_ = {s.width, s.height};
    // The values compared in OnUpdate are already stored, so a screen without area is not retried
    // every frame.
    if (s.width <= 0 || s.height <= 0) return;
    const Rect& r = s.safeArea;
    anchorMin = {r.x / s.width, r.y / s.height};
    anchorMax = {(r.x + r.width) / s.width, (r.y + r.height) / s.height};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

void SafeArea::OnCreated() {
    EnableUpdate(true);
}

void SafeArea::OnEnabled() {
    Apply();
}

void SafeArea::OnUpdate() {
    const Screen& s = engine().screen();
    if (!(s.safeArea == applied_) || !(Vec2{s.width, s.height} == appliedScreen_)) Apply();
}

}  // namespace platform
