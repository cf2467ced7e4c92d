#include "magic/UIAreaSkill.h"

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "magic/SkillKindSupport.h"

namespace runehold {

void UIAreaSkill::PlaceSkill() {
    targetMapPosition.z = 0;
    startPosition = targetMapPosition;
    SetMapPosition(startPosition);
}

platform::Sequence UIAreaSkill::SkillPlayer() {
    if (UIUnit* o = owner()) SetMapDirection(skillkinds::SideTowards(o->mapPosition(), targetMapPosition));
    co_await skillkinds::Wait(effectDelay);
    // The boss bonus is that of the unit aimed at.
    const BigInt damage = GetFinalAttackDamage(target(), level());
    ObjectManager* om = &Objects();
    UIUnit* t = om->FindTarget(this, TargetPriority::Near);
    SetTargetUnit(t);
    if (t && GetDistance(*t) <= range) {
        // Each hit is a share already; each rolls its own critical and hit buffs.
        platform::Ref<UIUnit> hitUnit(t);
        for (int i = 0; i < attackCount && hitUnit; ++i) hitUnit->SetDamage(damage, this);
    }
    co_await skillkinds::EndPhase(this, removeDelay, mapDirection().y != 0);
}

}  // namespace runehold
