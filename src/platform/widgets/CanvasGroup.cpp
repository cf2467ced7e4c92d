/*
 * Works out what canvas groups leave of a node by walking from it up through its parents, going no
 * further than the first group that ignores those above. While no group is alive, the walk is
 * skipped and the answer is 1 or true.
 */
#include "platform/widgets/CanvasGroup.h"

namespace platform {

float CanvasGroup::EffectiveAlpha(const Node& n) {
    float a = 1;
    if (liveCount_ == 0) return a;
    for (const Node* p = &n; p; p = p->parent())
        if (auto* g = dynamic_cast<const CanvasGroup*>(p)) {
            a *= Clamp01(g->alpha);
            // Leaving only after the multiplication keeps this group's own alpha in the product.
            if (g->ignoreParentGroups) break;
        }
    return a;
}

bool CanvasGroup::AllowsInteraction(const Node& n) {
    if (liveCount_ == 0) return true;
    for (const Node* p = &n; p; p = p->parent())
        if (auto* g = dynamic_cast<const CanvasGroup*>(p)) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const Node& n) {
    if (liveCount_ == 0) return true;
    for (const Node* p = &n; p; p = p->parent())
        if (auto* g = dynamic_cast<const CanvasGroup*>(p)) {
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

}  // namespace platform
