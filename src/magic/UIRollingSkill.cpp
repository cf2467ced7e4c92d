#include "magic/UIRollingSkill.h"

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "magic/SkillKindSupport.h"
#include "platform/Engine.h"

namespace runehold {

using platform::Vec3;

void UIRollingSkill::PlaceSkill() {
    UIUnit* o = owner();
    startPosition = skillkinds::LaunchPoint(o);
    SetMapPosition(startPosition);
    if (!(dropPosition == Vec3{})) {
        float dx = dropPosition.x;
        if (o && o->mapDirection().x < 0) dx = -dx;
        targetMapPosition = Vec3{startPosition.x + dx, startPosition.y + dropPosition.y, 0};
    }
}

UIUnit* UIRollingSkill::UnitInRange() {
    ObjectManager* om = &Objects();
    return om->FindNearestWithin(this, range);
}

platform::Sequence UIRollingSkill::SkillPlayer() {
    const Vec3 start = mapPosition();
    const Vec3 aim = targetMapPosition;
    const Vec3 v = (aim - start).Normalized() * velocity;
    if (dropPosition == Vec3{}) {
        SetMapDirection(GetDirection(aim));
    } else {
        float w = velocity > 0 ? gravity * (aim - start).Magnitude() * 0.5f / velocity : 0;
        for (bool first = true; skillkinds::LobFlies(this, first); first = false) {
            w = skillkinds::LobStep(this, v, w, gravity);
            co_await platform::NextFrame();
            if (UIUnit* t = UnitInRange()) {
                PlaySkillSound(effectSound);
                t->SetDamage(GetFinalAttackDamage(t, level()), this);
                RemoveObject();
                co_return;
            }
        }
        Vec3 p = mapPosition();
        p.z = 0;
        SetMapPosition(p);
        if (distType == DistanceType::LeftOrRight) {
            // Along the lane at the launch direction's x share of the speed: a steep drop rolls slower.
            // (The launch velocity itself would roll at velocity squared and jump over every unit.)
            SetMapDirection(Vec3{velocity > 0 ? v.x / velocity : 0, 0, 0});
        } else {
            // The last flight step points into the ground; roll on along the ground instead.
            Vec3 flat = mapDirection();
            flat.z = 0;
            SetMapDirection(flat.Normalized());
        }
        SetAnimState(1);
    }
    // A ball that cannot move would never reach the edge.
    const bool rolls = velocity > 0 && !(mapDirection() == Vec3{});
    while (rolls && MapSpace::ContainsPosition(mapPosition())) {
        const float dt = static_cast<float>(engine().clock().deltaTime());
        SetMapPosition(mapPosition() + mapDirection() * (velocity * dt));
        co_await platform::NextFrame();
        if (UIUnit* t = UnitInRange()) {
            PlaySkillSound(effectSound);
            t->SetDamage(GetFinalAttackDamage(t, level()), this);
            break;
        }
    }
    // A hit or the map's edge: gone at once.
    RemoveObject();
}

}  // namespace runehold
