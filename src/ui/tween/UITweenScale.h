/*
 * Declares the tween that drives a node's scale between two vectors.
 */
#pragma once
#include "platform/Node.h"
#include "platform/Ref.h"
#include "ui/tween/UITweener.h"

namespace runehold {

// Scales `tweenTransform` (the parent when left empty).
class UITweenScale : public UITweener {
  public:
    platform::Ref<platform::Node> tweenTransform;
    // With neither end set, the target is held at 1: 1 + p × 0.
    platform::Vec3 from{1, 1, 1};
    platform::Vec3 to{1, 1, 1};

    void OnCreated() override;

  protected:
    bool HasTarget() const override { return static_cast<bool>(tweenTransform); }
    void ApplyProgress(float progress, bool isForward) override;
};

}  // namespace runehold
