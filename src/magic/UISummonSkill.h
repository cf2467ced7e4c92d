#pragma once
#include <string>

#include "magic/UISkill.h"

namespace runehold {

// Calls creatures behind its aim that fight for creatureDuration seconds, each with an equal share of
// the skill's power. A creature hits only while its skill exists, so removeDelay sets how long they
// fight.
class UISummonSkill : public UISkill {
  public:
    std::string prefCreature;  // creature template name
    float effectDelay = 0;
    float removeDelay = 0;
    platform::Vec3 range{50, 20, 0};  // x: how far behind the aim (one to two of it), y: depth spread
    int32_t creatureCount = 1;
    float creatureDuration = 5;

    platform::Sequence SkillPlayer() override;

  protected:
    void PlaceSkill() override;
};

}  // namespace runehold
