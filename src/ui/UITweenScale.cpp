#include "ui/UITweenScale.h"

#include "platform/Engine.h"

namespace runehold {

void UITweenScale::OnCreated() {
    // Never a whole scene: a tween made straight under a root stays without a target.
    Node* p = parent();
    if (!tweenTransform && p && p != &engine().sceneRoot() && p != &engine().persistentRoot())
        tweenTransform = p;
}

void UITweenScale::ApplyProgress(float progress, bool isForward) {
    if (tweenTransform) tweenTransform->localScale = ValueAt(from, to, progress, isForward);
}

}  // namespace runehold
