#pragma once
#include <string>
#include <vector>

#include "magic/UISkill.h"

namespace runehold {

class UITempBuff;

// Timed buffs for a while: copies of its buff templates at the skill's level, the first one worth the
// skill's value, each running out on its own.
class UIFieldBuffSkill : public UISkill {
  public:
    std::vector<std::string> buffs;  // UITempBuff template names
    float effectDelay = 0;
    float removeDelay = 0;

    platform::Sequence SkillPlayer() override;
};

}  // namespace runehold
