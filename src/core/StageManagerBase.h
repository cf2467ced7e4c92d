#pragma once
#include "platform/Node.h"

namespace runehold {

// Registry slot of the stage catalogue, which derives from this, and the stage numbers at which
// features open.
class StageManagerBase : public platform::Node {
  public:
    static constexpr int finalStageNo = 20000;
    static constexpr int unlockMagicSlot2 = 50;
    static constexpr int unlockMagicSlot3 = 120;
    static constexpr int unlockDungeon = 100;
    static constexpr int unlockTimeStone = 200;
    static constexpr int unlockWizardRuneSlot2 = 300;
    static constexpr int unlockWizardRuneSlot3 = 500;
};

}  // namespace runehold
