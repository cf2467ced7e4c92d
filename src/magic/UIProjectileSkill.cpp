#include "magic/UIProjectileSkill.h"

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "magic/SkillKindSupport.h"
#include "platform/Engine.h"

namespace runehold {

using platform::Vec3;

void UIProjectileSkill::PlaceSkill() {
    UIUnit* o = owner();
    Vec3 p = skillkinds::LaunchPoint(o);
    if (onGround) {
        UIUnit* tower = Map().tower();
        if (o && o->unitKind() == UnitKind::Wizard && tower)
            p = tower->mapPosition() + tower->skillPosition;
        else
            p.z = 0;
    }
    if (!(randomStartPos == Vec3{})) p += skillkinds::RandomOffset(randomStartPos);
    startPosition = p;
    SetMapPosition(p);
}

platform::Sequence UIProjectileSkill::SkillPlayer() {
    SetMapDirection(GetDirection(targetMapPosition));
    // A shot that cannot move would never leave the map: it ends at once, like one that left it.
    const bool flies = velocity > 0 && !(mapDirection() == Vec3{});
    while (flies && MapSpace::ContainsPosition(mapPosition())) {
        SetMapPosition(mapPosition() +
                       mapDirection() * (velocity * static_cast<float>(engine().clock().deltaTime())));
        co_await platform::NextFrame();
        if (UIUnit* t = Objects().FindNearestWithin(this, range)) {
            t->SetDamage(GetFinalAttackDamage(t, level()), this);
            break;
        }
    }
    // Also when the shot left the map without a hit.
    PlaySkillSound(effectSound);
    co_await skillkinds::EndPhase(this, removeDelay, !remainDirection);
}

}  // namespace runehold
