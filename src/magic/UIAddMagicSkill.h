#pragma once
#include "magic/UISkill.h"

namespace runehold {

// Opens the wizard's extra magic slot for removeDelay seconds with a learned magic that is not in
// any other slot, cast with this skill's value as its bonus.
class UIAddMagicSkill : public UISkill {
  public:
    float effectDelay = 0;
    float removeDelay = 0;

    platform::Sequence SkillPlayer() override;
};

}  // namespace runehold
