/*
 * Flattens two node trees into one list in paint order, giving each node the layer, alpha, input
 * flags and clip rectangle that its ancestors leave it. Visit walks depth first and takes the
 * inherited state by value, so siblings cannot affect each other. CollectVisible runs it over both
 * roots, then sorts the result by layer.
 */
#include "platform/VisibleTree.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Widget.h"

namespace platform {

namespace {
void Visit(Node* n, VisibleNode state, std::vector<VisibleNode>& out) {
    if (n->isDestroyed() || !n->activeInHierarchy()) return;
    if (n->drawLayer > state.layer) state.layer = n->drawLayer;
    if (auto* g = dynamic_cast<CanvasGroup*>(n)) {
        // The reset comes before the group's own values are applied: under a parent alpha of 0.5,
        // a group with alpha 0.4 ends at 0.4, not 0.2.
        if (g->ignoreParentGroups) {
            state.alpha = 1;
            state.interactable = state.blocksRaycasts = true;
        }
        state.alpha *= Clamp01(g->alpha);
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    state.node = n;
    out.push_back(state);
    if (n->childCount() == 0) return;
    // The node is already in the list by now, so its own rectangle clips its children but not
    // itself.
    if (auto* w = dynamic_cast<Widget*>(n); w && w->clipChildren) {
        Rect r = w->ScreenRect();
        state.clip = state.clipped ? state.clip.Intersect(r) : r;
        state.clipped = true;
    }
    // Siblings by drawOrder, keeping their tree order among equals.
    auto kids = n->children();
    std::stable_sort(kids.begin(), kids.end(), [](Node* a, Node* b) { return a->drawOrder < b->drawOrder; });
    for (Node* k : kids) Visit(k, state, out);
}
}  // namespace

std::vector<VisibleNode> CollectVisible(Node& persistentRoot, Node& sceneRoot) {
    std::vector<VisibleNode> out;
    VisibleNode top;
    // The roots themselves are not drawn; their children are.
    for (Node* root : {&persistentRoot, &sceneRoot}) {
        auto kids = root->children();
        std::stable_sort(kids.begin(), kids.end(),
                         [](Node* a, Node* b) { return a->drawOrder < b->drawOrder; });
        for (Node* k : kids) Visit(k, top, out);
    }
    // The sort must be stable: nodes of equal layer keep the depth-first order, persistent root
    // first.
    std::stable_sort(out.begin(), out.end(),
                     [](const VisibleNode& a, const VisibleNode& b) { return a.layer < b.layer; });
    return out;
}

}  // namespace platform
