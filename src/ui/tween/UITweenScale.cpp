/*
 * Fills an empty target from the parent, then writes each interpolated scale into its localScale.
 */
#include "ui/tween/UITweenScale.h"

namespace runehold {

void UITweenScale::OnCreated() {
    if (!tweenTransform) tweenTransform = ParentTransform();
}

void UITweenScale::ApplyProgress(float progress, bool isForward) {
    if (tweenTransform) tweenTransform->localScale = ValueAt(from, to, progress, isForward);
}

}  // namespace runehold
