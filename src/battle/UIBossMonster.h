#pragma once
#include "battle/UIMonster.h"
#include "platform/Ref.h"

namespace runehold {

class UIBigGaugeBar;

// The monster of every tenth stage: richer, shown on the battle map's large bar, drops an element on
// the hundredth stages and checks the stage clear only after its fall.
class UIBossMonster : public UIMonster {
  public:
    UIBossMonster();
    ~UIBossMonster() override;

    platform::Ref<UIBigGaugeBar> mainHealthBar;  // the battle map's boss bar, taken on entry

    double initReward() const override { return 500; }
    double rewardIncreaseRate() const override { return 0.05; }
    double addReward() const override { return 0; }

    UnitKind unitKind() const override { return UnitKind::Boss; }
    // Both also copy maximum and current health to the boss bar once it is bound.
    void SetMaxHealthPoint(BigInt v) override;
    void SetCurrHealthPoint(BigInt v) override;

    platform::Sequence Enter() override;
    platform::Sequence Die() override;

  protected:
    // The boss fall shared with the final boss: gold, statistics, coins, the element of a hundredth
    // stage, then the stage-clear check.
    platform::Sequence BossDie();
    void SyncMainBar();
};

}  // namespace runehold
