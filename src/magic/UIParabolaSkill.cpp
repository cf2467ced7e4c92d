#include "magic/UIParabolaSkill.h"

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "magic/SkillKindSupport.h"
#include "platform/Engine.h"

namespace runehold {

using platform::Vec3;

void UIParabolaSkill::PlaceSkill() {
    startPosition = skillkinds::LaunchPoint(owner());
    SetMapPosition(startPosition);
}

platform::Sequence UIParabolaSkill::SkillPlayer() {
    Vec3 aim = targetMapPosition;
    if (finishOnGround) {
        // Land on the ground just in front of the target.
        const Vec3 d = GetDirection(aim);
        aim -= d * mapSize.x;
        if (UIUnit* t = target()) aim -= d * (t->mapSize.x * 0.5f);
        aim.z = 0;
    }
    const Vec3 start = mapPosition();
    const float dist = (aim - start).Magnitude();
    const Vec3 v = (aim - start).Normalized() * velocity;
    // The rise that brings the lob down at the aim after dist / velocity seconds.
    float w = velocity > 0 ? gravity * dist * 0.5f / velocity : 0;

    bool hit = false;
    // The lane check only ends a lob whose content never brings it down.
    for (bool first = true; skillkinds::LobFlies(this, first); first = false) {
        w = skillkinds::LobStep(this, v, w, gravity);
        co_await platform::NextFrame();
        if (finishOnGround) continue;
        if (UIUnit* t = Objects().FindNearestWithin(this, range)) {
            t->SetDamage(GetFinalAttackDamage(t, level()), this);
            hit = true;
            break;
        }
    }
    if (!hit && mapPosition().z <= 0) {
        Vec3 p = mapPosition();
        p.z = 0;
        SetMapPosition(p);
        if (finishOnGround) {
            ObjectManager* om = &Objects();
            if (UIUnit* t = om->FindNearestWithin(this, range))
                t->SetDamage(GetFinalAttackDamage(t, level()), this);
        }
    }
    PlaySkillSound(effectSound);
    co_await skillkinds::EndPhase(this, removeDelay, !remainDirection);
}

}  // namespace runehold
