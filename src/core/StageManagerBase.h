#pragma once
#include <string>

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

    // A wave of a stage: which monster and how many (an empty id or a count of 0: no monsters).
    struct StageMonster {
        std::string id;
        int count = 0;
    };
    // The monster kind of wave `frameIdx` (0..2) of stage `stageNo`; the stand-in knows none.
    virtual StageMonster GetStageMonster(int stageNo, int frameIdx) const {
        (void)stageNo;
        (void)frameIdx;
        return {};
    }
    // The template name of the stage's boss; empty on stages without one.
    virtual std::string GetStageBossName(int stageNo) const {
        (void)stageNo;
        return {};
    }
    // The dungeon's boss fell: the dungeon run is won.
    virtual void ClearDungeon() {}
};

}  // namespace runehold
