#pragma once
#include "magic/UISkill.h"

namespace runehold {

// Restores the tower by its value in percent of the tower's maximum health, never above it.
class UIHealSkill : public UISkill {
  public:
    float effectDelay = 0;
    float removeDelay = 0;

    // Linear in the level: initValue + valueIncreaseRate x level.
    BigInt GetFinalValue(int lvl, bool forcedUpdate = false) override;
    platform::Sequence SkillPlayer() override;
};

}  // namespace runehold
