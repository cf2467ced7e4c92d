#pragma once
#include "magic/UISkill.h"

namespace runehold {

// A lob on a symmetric arc that lands at its aim; it hits the first unit it comes near in flight, or
// with finishOnGround only the nearest one where it lands (just in front of the target).
class UIParabolaSkill : public UISkill {
  public:
    float velocity = 100;
    float gravity = 100;
    float range = 0;
    float removeDelay = 0;
    bool finishOnGround = false;
    bool remainDirection = false;

    platform::Sequence SkillPlayer() override;

  protected:
    void PlaceSkill() override;
};

}  // namespace runehold
