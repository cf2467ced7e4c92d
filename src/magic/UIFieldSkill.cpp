/*
 * Plays a spell over the map as one coroutine: sound and shake, effectDelay, the attack pattern of
 * fieldType, then removeDelay and removal. The sweep and the circle feed a moving point or a
 * growing radius to AttackAround, which looks up the units there and passes them to SetAttack.
 */
#include "magic/UIFieldSkill.h"

#include "battle/ObjectManager.h"
#include "battle/UIBattleMap.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "magic/SkillKindSupport.h"
#include "platform/Engine.h"

namespace runehold {

using platform::Vec3;

void UIFieldSkill::ShakeMap(float strength) {
    if (UIBattleMap* map = skillkinds::BattleMap()) map->ShakeMap(strength);
}

void UIFieldSkill::SetAttack(const std::vector<UIUnit*>& targets) {
    if (mapShakeOnAttack > 0) ShakeMap(mapShakeOnAttack);
    // Held as references, so a unit that goes while an earlier one is being hit reads as null and
    // is skipped.
    std::vector<platform::Ref<UIUnit>> units(targets.begin(), targets.end());
    for (auto& u : units)
        if (u) u->SetDamage(GetFinalAttackDamage(u.get(), level()), this);
}

platform::Sequence UIFieldSkill::AttackAround(Vec3 point, float range) {
    // A count of 0 or less still hits once here.
    if (attackCount <= 1) {
        SetAttack(Objects().FindTargets(this, point, range));
        co_return;
    }
    for (int i = 0; i < attackCount; ++i) {
        // Waits only between hits: three hits 0.5 s apart take 1 s.
        if (i > 0) co_await skillkinds::Wait(attackInterval);
        SetAttack(Objects().FindTargets(this, point, range));
    }
}

platform::Sequence UIFieldSkill::SkillPlayer() {
    PlaySkillSound(playSound);
    if (mapShakeOnStart > 0) ShakeMap(mapShakeOnStart);
    co_await skillkinds::Wait(effectDelay);

    switch (fieldType) {
        case FieldType::Normal:
            for (int i = 0; i < attackCount; ++i) {
                PlaySkillSound(effectSound);
                SetAttack(Objects().FindAllTargets(this));
                // Unlike AttackAround, this also waits after the last hit, before removeDelay
                // begins.
                if (attackCount > 1) co_await skillkinds::Wait(attackInterval);
            }
            break;
        case FieldType::LeftToRight: {
            Vec3 point = targetMapPosition;
            while (MapSpace::ContainsPosition(point)) {
                co_await AttackAround(point, mapSize.x);
                // A field that cannot move would sweep forever: it attacks where it stands once.
                if (speed <= 0) break;
                co_await platform::NextFrame();
                // At speed 200 and a frame of 0.02 s the point moves 4 units. Time spent waiting
                // inside AttackAround is not added, so the sweep stands still between repeated
                // hits.
                point.x += speed * static_cast<float>(engine().clock().deltaTime());
            }
            break;
        }
        case FieldType::Spread: {
            float radius = mapSize.x;
            // The circle ends when its rightmost point leaves the map, whatever its other sides
            // do.
            while (MapSpace::ContainsPosition(mapPosition() + Vec3{radius, 0, 0})) {
                co_await AttackAround(mapPosition(), radius);
                if (speed <= 0) break;
                co_await platform::NextFrame();
                radius += speed * static_cast<float>(engine().clock().deltaTime());
            }
            break;
        }
        case FieldType::RightToLeft:
            // No sweep in this direction.
            break;
    }
    co_await skillkinds::Wait(removeDelay);
    RemoveObject();
}

}  // namespace runehold
