#pragma once
#include "magic/UISkill.h"

namespace runehold {

// A ball that drops (on an arc to a spot in front of its owner, when dropPosition is set) and then
// rolls along the ground; the first unit it comes near takes the hit and ends it.
class UIRollingSkill : public UISkill {
  public:
    float velocity = 100;
    float gravity = 100;
    float range = 50;
    platform::Vec3 dropPosition;  // landing spot relative to the launch point; zero = no drop

    platform::Sequence SkillPlayer() override;

  protected:
    void PlaceSkill() override;

  private:
    // The nearest targettable unit when it is within range, else null.
    UIUnit* UnitInRange();
};

}  // namespace runehold
