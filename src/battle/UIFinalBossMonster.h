#pragma once
#include "battle/UIBossMonster.h"

namespace runehold {

// The boss of every hundredth stage and the boss of the dungeons: in a dungeon its fall clears the
// dungeon instead of the stage and pays nothing.
class UIFinalBossMonster : public UIBossMonster {
  public:
    UIFinalBossMonster();
    ~UIFinalBossMonster() override;

    double initReward() const override { return 5000; }
    double rewardIncreaseRate() const override { return 0.05; }
    double addReward() const override { return 0; }

    UnitKind unitKind() const override { return UnitKind::FinalBoss; }
    platform::Sequence Die() override;
};

}  // namespace runehold
