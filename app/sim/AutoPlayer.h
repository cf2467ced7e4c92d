#pragma once
#include <cstdint>

#include "core/BigInt.h"
#include "platform/Ref.h"

namespace runehold {
class UIBattleMap;
class UIUnit;
class UIWizard;
class UITower;
}  // namespace runehold

namespace runehold::sim {

struct AutoPlayerConfig {
    double tapRate = 4;            // taps per real second
    bool spend = true;             // levels the wizard and the tower with gold, fills open magic slots
    double decideInterval = 0.25;  // game seconds between two looks at the gold
    // After a fall the tower's next levels count as this much cheaper, so they come first.
    double towerUrgency = 0.35;
    int urgentTowerLevels = 10;  // tower levels bought at that urgency after each fall
};

// A player who taps the map at a steady rate and spends like someone who wants to get on: every
// look at the gold it buys single levels (as the +1 buttons of the tower menu do, through the
// wallet) of whichever of wizard and tower is cheaper, with the tower first for a while after it has
// fallen; it puts the known magics into the magic slots as they open and spends ability points.
//
// It works through the game's own operations only, so what it buys costs what the menus will charge.
class AutoPlayer {
  public:
    explicit AutoPlayer(AutoPlayerConfig config) : config_(config) {}

    // Called after every frame with the frame's real and game seconds.
    void AfterFrame(double realDelta, double gameDelta);
    // The tower fell (the run's observer saw it): the tower comes first for a while.
    void OnTowerFell() { urgentTowerLeft_ = config_.urgentTowerLevels; }

    // ---- what it did
    int64_t taps() const { return taps_; }
    int64_t wizardLevelUps() const { return wizardLevelUps_; }
    int64_t towerLevelUps() const { return towerLevelUps_; }
    BigInt goldSpent() const { return goldSpent_; }

    // One level-up as the tower menu does it: the cost of `lvl` levels from the wallet, then the level.
    // False (nothing spent) when the gold is short or the level would pass the cap.
    static bool LevelUp(UIUnit& unit, int lvl, const char* part, const char* statistic);

  private:
    UIBattleMap* Map();
    void Tap(UIBattleMap& map, int count);
    void Spend(UIBattleMap& map);
    void FillMagicSlots(UIWizard& wizard, UIBattleMap& map);
    void SpendAbilityPoints(UIWizard& wizard);

    AutoPlayerConfig config_;
    platform::Ref<UIBattleMap> map_;
    double tapDue_ = 0;
    double decideDue_ = 0;
    int urgentTowerLeft_ = 0;
    int64_t taps_ = 0;
    int64_t wizardLevelUps_ = 0, towerLevelUps_ = 0;
    BigInt goldSpent_;
};

}  // namespace runehold::sim
