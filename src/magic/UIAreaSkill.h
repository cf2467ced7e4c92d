#pragma once
#include "magic/UISkill.h"

namespace runehold {

// A blow that strikes the ground at the aim: the nearest unit within range takes all attackCount
// hits in one frame.
class UIAreaSkill : public UISkill {
  public:
    float effectDelay = 0;
    float removeDelay = 0;
    float range = 50;

    platform::Sequence SkillPlayer() override;

  protected:
    void PlaceSkill() override;
};

}  // namespace runehold
