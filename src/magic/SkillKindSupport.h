#pragma once
// What the skill kinds share: where an owner launches from, facing, waits that skip a zero delay,
// the battle map and the end phase of a copy.
#include "magic/UISkill.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

namespace runehold {

class MapHost;
class UIBattleMap;
class UIUnit;

namespace skillkinds {

// The owner's map position plus its skillPosition, x mirrored when the owner faces left.
platform::Vec3 LaunchPoint(const UIUnit* owner);
// Pure left or right (+-x) from `from` towards `to`.
platform::Vec3 SideTowards(platform::Vec3 from, platform::Vec3 to);
// A uniform offset per axis within +-range.
platform::Vec3 RandomOffset(platform::Vec3 range);
// Game seconds; a delay of 0 or less does not wait at all.
platform::Sequence Wait(double seconds);
// The same seen as the real battle map (for its shake), or null.
UIBattleMap* BattleMap();
// After the effect: with a delay the animator state goes to 1, the copy may face its aim and it stays
// `removeDelay` seconds; then it is removed. Must be the last thing a sequence awaits.
platform::Sequence EndPhase(UISkill* skill, float removeDelay, bool turnToAim);

// Whether a lob flies on: its first step always goes (thrown from the ground it starts at height 0),
// then while it is above the ground and inside the lane.
inline bool LobFlies(const UISkill* skill, bool first) {
    return (first || skill->mapPosition().z > 0) && MapSpace::ContainsPosition(skill->mapPosition());
}
// One frame of a lob: moves it by (velocity + rise) over the frame, lets gravity take from the rise
// and turns it along its step. Returns the new rise. (Inline: every lob in flight, every frame.)
inline float LobStep(UISkill* skill, platform::Vec3 velocity, float rise, float gravity) {
    const float dt = static_cast<float>(skill->engine().clock().deltaTime());
    const platform::Vec3 step = (velocity + platform::Vec3{0, 0, rise}) * dt;
    skill->SetMapPosition(skill->mapPosition() + step);
    if (!(step == platform::Vec3{})) skill->SetMapDirection(step.Normalized());
    return rise - gravity * dt;
}

}  // namespace skillkinds
}  // namespace runehold
