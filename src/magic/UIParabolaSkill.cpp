/*
 * Flies a lob as one coroutine: it fixes the aim, works out the upward speed for the arc, steps
 * the flight once per frame and then finishes with a sound and the end phase. A hit comes either
 * in flight or, with finishOnGround, on landing, so one lob deals damage at most once.
 */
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
        // With a lob 10 wide and a target 30 wide, the aim moves back 10 + 15 = 25 units.
        aim -= d * mapSize.x;
        if (UIUnit* t = target()) aim -= d * (t->mapSize.x * 0.5f);
        aim.z = 0;
    }
    const Vec3 start = mapPosition();
    const float dist = (aim - start).Magnitude();
    const Vec3 v = (aim - start).Normalized() * velocity;
    // The rise that brings the lob down at the aim after dist / velocity seconds.
    float w = velocity > 0 ? gravity * dist * 0.5f / velocity : 0;

    // The per-frame callback captures nothing and gets its state through a pointer. This struct
    // lives in the coroutine's frame, so it stays valid while the flight is awaited.
    struct Lob {
        UIParabolaSkill* lob;
        Vec3 v;
        float w;
        bool hit;
    } flight{this, v, w, false};
    // The lane check only ends a lob whose content never brings it down.
    if (skillkinds::LobFlies(this, true)) {
        flight.w = skillkinds::LobStep(this, v, flight.w, gravity);
        co_await platform::EveryFrame(
            [](void* p) {
                auto* f = static_cast<Lob*>(p);
                UIParabolaSkill* s = f->lob;
                // Tested before the landing check, so a unit near the landing spot can still be
                // hit.
                if (!s->finishOnGround) {
                    if (UIUnit* t = Objects().FindNearestWithin(s, s->range)) {
                        t->SetDamage(s->GetFinalAttackDamage(t, s->level()), s);
                        f->hit = true;
                        return false;
                    }
                }
                if (!skillkinds::LobFlies(s, false)) return false;
                f->w = skillkinds::LobStep(s, f->v, f->w, s->gravity);
                return true;
            },
            &flight);
    }
    const bool hit = flight.hit;
    // The last step may end below the ground. A lob that ended while still above it keeps its
    // height and hits nothing here.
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
