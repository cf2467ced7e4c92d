#pragma once
// What the skill kinds share: where an owner launches from, facing, waits that skip a zero delay,
// the battle map and the end phase of a copy.
#include "platform/Math.h"
#include "platform/Sequence.h"

namespace runehold {

class MapHost;
class UIBattleMap;
class UISkill;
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
// The object manager's battle map, or null.
MapHost* Host();
// The same seen as the real battle map (for its shake), or null.
UIBattleMap* BattleMap();
// After the effect: with a delay the animator state goes to 1, the copy may face its aim and it stays
// `removeDelay` seconds; then it is removed. Must be the last thing a sequence awaits.
platform::Sequence EndPhase(UISkill* skill, float removeDelay, bool turnToAim);

}  // namespace skillkinds
}  // namespace runehold
