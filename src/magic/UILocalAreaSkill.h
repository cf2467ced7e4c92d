#pragma once
#include "magic/UISkill.h"

namespace runehold {

// A blow right in front of its owner: the nearest unit within range takes attackCount hits,
// attackInterval apart.
class UILocalAreaSkill : public UISkill {
  public:
    float effectDelay = 0;
    float removeDelay = 0;
    float range = 50;

    platform::Sequence SkillPlayer() override;

  protected:
    void PlaceSkill() override;
};

}  // namespace runehold
