#pragma once
#include "platform/widgets/Widget.h"

namespace platform {

// Fades and locks a whole subtree: the effective alpha of everything under a group is the product
// of the groups' alphas on the way down, and it can be pressed only when every group above allows
// interaction, and hit only when every group above blocks raycasts. `ignoreParentGroups` makes a
// group start afresh. (Alpha 0 alone does not stop hits: a faded-out group still blocks.)
class CanvasGroup : public Widget {
  public:
    CanvasGroup() { ++liveCount_; }
    ~CanvasGroup() override { --liveCount_; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float a) { alpha = Clamp01(a); }

    // What the groups above `n` (and `n` itself when it is a group) leave of it.
    static float EffectiveAlpha(const Node& n);
    static bool AllowsInteraction(const Node& n);
    static bool AllowsRaycasts(const Node& n);

  private:
    // Groups alive in the process. With none the answers above need no walk up the tree (buttons and
    // sliders ask every frame).
    static inline int liveCount_ = 0;
};

}  // namespace platform
