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
    if (flies && MapSpace::ContainsPosition(mapPosition())) {
        struct Flight {
            UIProjectileSkill* shot;
            void Advance() {
                const float dt = static_cast<float>(shot->engine().clock().deltaTime());
                shot->SetMapPosition(shot->mapPosition() + shot->mapDirection() * (shot->velocity * dt));
            }
        } flight{this};
        flight.Advance();
        // Each frame: a hit ends the flight, else leaving the map does, else it moves on.
        co_await platform::EveryFrame(
            [](void* p) {
                auto* f = static_cast<Flight*>(p);
                UIProjectileSkill* s = f->shot;
                if (UIUnit* t = Objects().FindNearestWithin(s, s->range)) {
                    t->SetDamage(s->GetFinalAttackDamage(t, s->level()), s);
                    return false;
                }
                if (!MapSpace::ContainsPosition(s->mapPosition())) return false;
                f->Advance();
                return true;
            },
            &flight);
    }
    // Also when the shot left the map without a hit.
    PlaySkillSound(effectSound);
    co_await skillkinds::EndPhase(this, removeDelay, !remainDirection);
}

}  // namespace runehold
