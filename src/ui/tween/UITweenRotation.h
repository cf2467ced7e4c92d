#pragma once
#include "platform/Node.h"
#include "platform/Ref.h"
#include "ui/tween/UITweener.h"

namespace runehold {

// Turns `tweenTransform` (the parent when left empty) through Euler angles in degrees.
class UITweenRotation : public UITweener {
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
