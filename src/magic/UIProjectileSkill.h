#pragma once
#include "magic/UISkill.h"

namespace runehold {

// A shot that flies straight at its aim and hits the first unit it comes near.
class UIProjectileSkill : public UISkill {
  public:
    float velocity = 100;
    float range = 50;
    float removeDelay = 0;
    platform::Vec3 randomStartPos;  // per-axis spread of the start point
    bool onGround = false;          // the wizard's ground shots leave from the tower
    bool remainDirection = false;   // keep the flight direction in the end phase

    platform::Sequence SkillPlayer() override;

  protected:
    void PlaceSkill() override;
};

}  // namespace runehold
