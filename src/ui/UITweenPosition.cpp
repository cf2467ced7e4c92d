#include "ui/UITweenPosition.h"

#include "platform/Engine.h"

namespace runehold {

void UITweenPosition::OnCreated() {
    // Never a whole scene: a tween made straight under a root stays without a target.
    Node* p = parent();
    if (!tweenTransform && p && p != &engine().sceneRoot() && p != &engine().persistentRoot())
        tweenTransform = p;
}

void UITweenPosition::ApplyProgress(float progress, bool isForward) {
    if (tweenTransform) tweenTransform->localPosition = ValueAt(from, to, progress, isForward);
}

}  // namespace runehold
