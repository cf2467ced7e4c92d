/*
 * Strikes from its owner's launch point: after effectDelay it picks the nearest target once, hits
 * it attackCount times and removes itself after removeDelay.
 */
#include "magic/UILocalAreaSkill.h"

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "magic/SkillKindSupport.h"

namespace runehold {

void UILocalAreaSkill::PlaceSkill() {
    startPosition = skillkinds::LaunchPoint(owner());
    targetMapPosition = startPosition;
    SetMapPosition(startPosition);
}

platform::Sequence UILocalAreaSkill::SkillPlayer() {
    if (UIUnit* o = owner()) SetMapDirection(skillkinds::SideTowards(o->mapPosition(), targetMapPosition));
    co_await skillkinds::Wait(effectDelay);
    // Computed once, so a buff that changes between the hits does not alter them.
    const BigInt damage = GetFinalAttackDamage(target(), level());
    ObjectManager* om = &Objects();
    platform::Ref<UIUnit> t(om->FindTarget(this, TargetPriority::Near));
    SetTargetUnit(t.get());
    // Existence and distance are tested again at each hit: a target that walks out of range is
    // missed, and no other unit takes its place.
    auto hitIfNear = [this, &t, &damage] {
        if (t && GetDistance(*t) <= range) t->SetDamage(damage, this);
    };
    if (attackCount <= 1) {
        PlaySkillSound(effectSound);
        hitIfNear();
    } else {
        for (int i = 0; i < attackCount; ++i) {
            PlaySkillSound(effectSound);
            hitIfNear();
            co_await skillkinds::Wait(attackInterval);
        }
    }
    co_await skillkinds::Wait(removeDelay);
    RemoveObject();
}

}  // namespace runehold
