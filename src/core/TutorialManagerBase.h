#pragma once
#include <cstdint>

#include "platform/Node.h"

namespace runehold {

// The tutorials, by stored number.
enum class Tutorial : int32_t {
    None = 0,
    Magic = 1,
    Quest = 2,
    UpgradeWizard = 3,
    UpgradeTower = 4,
    WizardLevelBuff = 5,
    Apprentice = 6,
    ApprenticeSkin = 7,
    ApprenticeLevelBuff = 8,
    AutoTouch = 9,
    CatchWorm = 10,
    AdsReward = 11,
    Skill = 12,
    Dungeon = 13,
    Magic2 = 14,
    Magic3 = 15,
    TimeStone = 16,
    Rune = 17,
    ExtractRune = 18,
    WizardSkin = 19,
    PromoteRune = 20,
    Achievement = 21,
};

// What the core and the wallet ask of the tutorial manager, which derives from this. The stand-in
// runs no tutorials.
class TutorialManagerBase : public platform::Node {
  public:
    // Prepares tutorial `t` and starts it when it may run; false when it may not.
    virtual bool InitAndStartTutorial(Tutorial t) {
        (void)t;
        return false;
    }
    // Queues tutorial `t` when it may run; false when it may not.
    virtual bool InitTutorial(Tutorial t) {
        (void)t;
        return false;
    }
    // Starts the first queued tutorial.
    virtual void StartTutorial() {}
};

}  // namespace runehold
