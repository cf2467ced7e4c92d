#pragma once
#include "magic/UISkill.h"

namespace runehold {

// Turns the skill into gold for the player: its value in percent of the owner's damage.
class UIGoldSkill : public UISkill {
  public:
    float removeDelay = 0;

    platform::Sequence SkillPlayer() override;

  protected:
    void PlaceSkill() override;
};

}  // namespace runehold
