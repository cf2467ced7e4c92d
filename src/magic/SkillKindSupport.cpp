/*
 * Small map-geometry helpers for skill sequences; none of them keeps state, and a missing owner
 * gives the zero vector instead of a failure.
 */
#include "magic/SkillKindSupport.h"

#include "battle/ObjectManager.h"
#include "battle/UIBattleMap.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"

namespace runehold::skillkinds {

using platform::Vec3;

Vec3 LaunchPoint(const UIUnit* owner) {
    if (!owner) return {};
    Vec3 offset = owner->skillPosition;
    if (owner->mapDirection().x < 0) offset.x = -offset.x;
    return owner->mapPosition() + offset;
}

Vec3 SideTowards(Vec3 from, Vec3 to) {
    // Equal x counts as left: from 5 to 5 gives -1, so the result is a unit vector even with no
    // distance.
    return to.x - from.x > 0 ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
}

Vec3 RandomOffset(Vec3 range) {
    auto& rnd = platform::Engine::Current()->random();
    return {rnd.Range(-range.x, range.x), rnd.Range(-range.y, range.y), rnd.Range(-range.z, range.z)};
}

UIBattleMap* BattleMap() {
    return dynamic_cast<UIBattleMap*>(&Map());
}

}  // namespace runehold::skillkinds
