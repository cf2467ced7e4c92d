#pragma once
#include "platform/Node.h"
#include "platform/Ref.h"
#include "ui/tween/UITweener.h"

namespace runehold {

// Moves the local position of `tweenTransform` (the parent when left empty).
class UITweenPosition : public UITweener {
  public:
    platform::Ref<platform::Node> tweenTransform;
    platform::Vec3 from;
    platform::Vec3 to;

    void OnCreated() override;

  protected:
    bool HasTarget() const override { return static_cast<bool>(tweenTransform); }
    void ApplyProgress(float progress, bool isForward) override;
};

}  // namespace runehold
