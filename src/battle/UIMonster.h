#pragma once
#include "battle/UIUnit.h"
#include "core/BigInt.h"
#include "magic/ElementType.h"

namespace runehold {

// An enemy that walks to the player's units and fights them with the common unit behaviour. Adds the
// gold it pays when it dies (a level value of its stage), the kill statistics, the flying coins and
// the stage-clear check.
class UIMonster : public UIUnit {
  public:
    UIMonster();
    ~UIMonster() override;

    BigInt reward = BigInt(-1.0);  // cache: gold at the level, before buffs

    // ---- reward parameters (per class)
    virtual double initReward() const { return 10; }
    virtual double rewardIncreaseRate() const { return 0.05; }
    virtual double addReward() const { return 0; }
    virtual BigInt GetFinalRewardGold(int lvl, bool forcedUpdate = false);

    // Coin effects only; the gold was paid before.
    void SpreadGolds(int multiple);
    // The element's own effect ("<Element>ElementEffect") at the monster.
    void SpreadElement(ElementType elem);

    UnitKind unitKind() const override { return UnitKind::Monster; }
    void SetLevel(int value) override;
    void Init(bool isFirst, bool setVisible) override;
    BigInt GetFinalAttackDamage(UIUnit* target, int lvl, bool forcedUpdate = false) override;

    platform::Sequence Die() override;
    platform::Sequence Destroyed() override;
};

}  // namespace runehold
