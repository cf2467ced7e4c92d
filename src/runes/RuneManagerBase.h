#pragma once
#include <vector>

#include "platform/Node.h"
#include "platform/Ref.h"
#include "runes/RuneRank.h"

namespace runehold {

class UIItem;

// Registry slot of the rune manager, which derives from this. Until runes exist the stand-in makes
// no runes: rewards that would hold runes hold the rest only.
class RuneManagerBase : public platform::Node {
  public:
    // Rewards granted before a whole-game restart, shown after it. The items live under this manager
    // so that the scene reload leaves them alone.
    std::vector<platform::Ref<UIItem>> rebirthRewards;

    // Gives the starter rune of the first rebirth.
    virtual void GetFirstRune() {}
    // A new white rune of `rank` at level 1, not yet in the inventory; null without runes.
    virtual UIItem* CreateRune(RuneRank rank) {
        (void)rank;
        return nullptr;
    }
    // Green gems a level-1 rune of `rank` has cost to raise (what a surplus reward rune pays half of).
    virtual double GetRuneTotalCost(RuneRank rank) {
        (void)rank;
        return 0;
    }
    // A display item for `count` runes of `rank`; null without runes.
    virtual UIItem* CreateExpectedRune(RuneRank rank, int count) {
        (void)rank;
        (void)count;
        return nullptr;
    }
};

}  // namespace runehold
