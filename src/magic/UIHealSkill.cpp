/*
 * Heals the tower once after effectDelay and removes itself after removeDelay; without a tower at
 * the start it ends at once.
 */
#include "magic/UIHealSkill.h"

#include <algorithm>

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "magic/SkillKindSupport.h"

namespace runehold {

BigInt UIHealSkill::GetFinalValue(int lvl, bool forcedUpdate) {
    // The cache does not remember its level: a different lvl counts only with forcedUpdate.
    if (skillValue >= BigInt(0) && !forcedUpdate) return skillValue;
    skillValue = BigInt(initValue + valueIncreaseRate * lvl);
    return skillValue;
}

platform::Sequence UIHealSkill::SkillPlayer() {
    if (!Map().tower()) {
        RemoveObject();
        co_return;
    }
    co_await skillkinds::Wait(effectDelay);
    // The tower may have gone while waiting.
    if (UIUnit* tower = Map().tower()) {
        PlaySkillSound(effectSound);
        const BigInt max = tower->maxHealthPoint();
        // With maximum 500, health 450 and value 20, this gives 450 + 100 = 550, cut to 500 below.
        const BigInt healed = tower->currHealthPoint() + max * BigInt(0.01) * GetFinalValue(level());
        tower->SetCurrHealthPoint(std::min(max, healed));
    }
    co_await skillkinds::Wait(removeDelay);
    RemoveObject();
}

}  // namespace runehold
