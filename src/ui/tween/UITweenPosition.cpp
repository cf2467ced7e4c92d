/*
 * Writes the interpolated value into the target's localPosition; an empty target takes the parent
 * on creation.
 */
#include "ui/tween/UITweenPosition.h"

namespace runehold {

void UITweenPosition::OnCreated() {
    if (!tweenTransform) tweenTransform = ParentTransform();
}

void UITweenPosition::ApplyProgress(float progress, bool isForward) {
    if (tweenTransform) tweenTransform->localPosition = ValueAt(from, to, progress, isForward);
}

}  // namespace runehold
