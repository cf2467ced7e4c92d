/*
 * Interpolates each Euler angle on its own, so 350 to 10 passes through 180, not across 360.
 */
#include "ui/tween/UITweenRotation.h"

namespace runehold {

void UITweenRotation::OnCreated() {
    if (!tweenTransform) tweenTransform = ParentTransform();
}

void UITweenRotation::ApplyProgress(float progress, bool isForward) {
    if (tweenTransform) tweenTransform->localEulerAngles = ValueAt(from, to, progress, isForward);
}

}  // namespace runehold
