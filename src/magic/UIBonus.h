#pragma once
#include "magic/UIBuff.h"

namespace runehold {

// Bonus buff: a linear value, addBuffValue + valueIncreaseRate * (L - 1).
class UIBonus : public UIBuff {
  public:
    double GetFinalBuffValue(int lvl, bool forcedUpdate) override;
    double GetFinalBuffValue() override;
};

}  // namespace runehold
