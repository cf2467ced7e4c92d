#pragma once
#include "core/BigInt.h"
#include "platform/Node.h"

namespace runehold {

// What the core and the wallet ask of the battle map. The battle map derives from this; the
// stand-in starts nothing and pays the first stage's boss reward.
class BattleMapBase : public platform::Node {
  public:
    // True until this battle map has been started.
    bool isFirst = true;

    // Starts play on this battle map (after the intro and after every whole-game restart).
    // The stand-in loads the player, as the real map does first.
    virtual void StartGame();
    // Shows pending date rewards.
    virtual void CheckDateReward() {}
    // The gold a boss pays on the current stage.
    virtual BigInt currBossReward() const;
    // Handler of the speed toggle.
    virtual void AccelerateTime(bool accel);
    // The wizard's rune slot `index` becomes usable.
    virtual void OpenWizardRuneSlot(int index) { (void)index; }
    // Views of the battle map that show wallet holdings.
    virtual void RefreshPotionView() {}
};

}  // namespace runehold
