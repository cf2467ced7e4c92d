#include "ui/UITweenRotation.h"

#include "platform/Engine.h"

namespace runehold {

void UITweenRotation::OnCreated() {
    // Never a whole scene: a tween made straight under a root stays without a target.
    Node* p = parent();
    if (!tweenTransform && p && p != &engine().sceneRoot() && p != &engine().persistentRoot())
        tweenTransform = p;
}

void UITweenRotation::ApplyProgress(float progress, bool isForward) {
    if (tweenTransform) tweenTransform->localEulerAngles = ValueAt(from, to, progress, isForward);
}

}  // namespace runehold
