#pragma once
#include "magic/UIBuff.h"

namespace runehold {

// Ability of the wizard: initBuffValue per level.
class UIAbility : public UIBuff {
  public:
    double GetFinalBuffValue(int lvl, bool forcedUpdate) override;
    double GetFinalBuffValue() override;
    bool isMaxLevel() const { return maxLevel > 0 && level() >= maxLevel; }
};

}  // namespace runehold
