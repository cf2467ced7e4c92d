/*
 * Runs a summoned ally whose health is its remaining lifetime and whose attack values are read
 * from the summoning skill. Init starts the countdown and puts the unit in its Enter state; hits
 * leave through DeliverHit, either as a copy of attackSkill or as direct damage. Without an owner
 * skill, damage and critical values are zero and no hit is delivered.
 */
#include "battle/UICreature.h"

#include "battle/ActorSupport.h"
#include "core/Managers.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"

namespace runehold {

using platform::Seconds;
using platform::Sequence;

UICreature::UICreature() {
    team = Team::Ally;
    targetTeam = Team::Enemy;
}
UICreature::~UICreature() = default;

void UICreature::Init(bool isFirst, bool setVisible) {
    UIUnit::Init(isFirst, setVisible);
    // A repeated Init while the counter runs keeps the old countdown, so two counters never drain
    // the same health.
    if (!IsSequenceRunning(remover)) remover = StartSequence(DurationCounter());
    ChangeState(UnitState::Enter);
}

Sequence UICreature::DurationCounter() {
    SetMaxHealthPoint(BigInt(static_cast<double>(duration)));
    SetCurrHealthPoint(BigInt(static_cast<double>(duration)));
    float elapsed = 0;
    for (;;) {
        co_await Seconds(1);
        // Killed by a hit before its time: the counter has nothing left to count down.
        if (state() == UnitState::Dead || state() == UnitState::Destroy) co_return;
        elapsed += 1;
        // Time is kept apart from health, in whole ticks: a duration of 5 ends at the fifth tick,
        // 2.5 at the third, when elapsed is 3.
        if (elapsed >= duration) {
            SetCurrHealthPoint(BigInt(0));
            co_return;
        }
        const BigInt left = currHealthPoint() - BigInt(1);
        SetCurrHealthPoint(left < BigInt(0) ? BigInt(0) : left);
    }
}

BigInt UICreature::GetFinalAttackDamage(UIUnit* t, int lvl, bool forcedUpdate) {
    UISkill* skill = ownerSkill.get();
    if (!skill) return BigInt(0);
    return skill->GetFinalAttackDamage(t, lvl, forcedUpdate) * BigInt(static_cast<double>(applyRate));
}

double UICreature::GetFinalCriticalRate() {
    UISkill* skill = ownerSkill.get();
    return skill ? skill->GetFinalCriticalRate() : 0;
}

double UICreature::GetFinalCriticalAttackRate() {
    UISkill* skill = ownerSkill.get();
    return skill ? skill->GetFinalCriticalAttackRate() : 0;
}

void UICreature::DeliverHit() {
    UISkill* skill = ownerSkill.get();
    UIUnit* t = target.get();
    if (!skill) return;
    if (attackSkill) {
        // The copy is the summoner's: its damage, buffs and critical values are the owner's.
        Objects().DuplicateSkill(attackSkill.get(), skill->owner(), t);
        return;
    }
    // Only the direct hit needs a target; the copied skill above is made even when the target is
    // null.
    if (t) t->SetDamage(GetFinalAttackDamage(t, level(), false), skill);
}

}  // namespace runehold
