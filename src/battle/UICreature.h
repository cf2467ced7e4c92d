#pragma once
#include "battle/UIUnit.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace runehold {

class UISkill;

// A unit summoned by a skill that fights on the player's side for `duration` seconds. Its damage and
// critical values are a share of its skill's; its hits count as the skill's owner's.
class UICreature : public UIUnit {
  public:
    UICreature();
    ~UICreature() override;

    // ---- set by the summoning skill
    platform::Ref<UISkill> ownerSkill;
    float applyRate = 1;  // share of the skill's damage
    float duration = 5;   // seconds of life

    platform::SequenceHandle remover;  // the lifetime counter

    // Health counts the seconds left; the last one kills the creature.
    platform::Sequence DurationCounter();

    UnitKind unitKind() const override { return UnitKind::Creature; }
    void Init(bool isFirst, bool setVisible) override;
    BigInt GetFinalAttackDamage(UIUnit* target, int lvl, bool forcedUpdate = false) override;
    double GetFinalCriticalRate() override;
    double GetFinalCriticalAttackRate() override;

  protected:
    // The summoner's skill deals the hit, so damage and kills count as the owner's.
    void DeliverHit() override;
};

}  // namespace runehold
