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
// Whether the sequence behind `h` has been stopped. A stopped sequence goes no further at its next
// wait, so the waits below do nothing for it (as an awaited sequence would not start).
inline bool Stopped(platform::Sequence::Handle h) {
    const platform::detail::Task* t = h.promise().task;
    return t && t->cancelled;
}

// Game seconds; a delay of 0 or less does not wait at all. A plain wait rather than a sequence of its
// own: awaiting it allocates no coroutine frame.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(platform::Sequence::Handle h) const {
        if (Stopped(h)) return true;
        if (!(seconds > 0)) return false;
        platform::Seconds(seconds).await_suspend(h);
        return true;
    }
    void await_resume() const noexcept {}
};
// The same seen as the real battle map (for its shake), or null.
UIBattleMap* BattleMap();
// After the effect: with a delay the animator state goes to 1, the copy may face its aim and it stays
// `removeDelay` seconds; then it is removed. Must be the last thing a sequence awaits. Like Wait, a
// plain wait: every cast copy ends with it.
struct EndPhase {
    UISkill* skill;
    float removeDelay;
    bool turnToAim;
    EndPhase(UISkill* s, float delay, bool turn) : skill(s), removeDelay(delay), turnToAim(turn) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(platform::Sequence::Handle h) const {
        if (Stopped(h)) return true;
        if (removeDelay > 0) {
            skill->SetAnimState(1);
            if (turnToAim)
                skill->SetMapDirection(SideTowards(skill->mapPosition(), skill->targetMapPosition));
            platform::Seconds(removeDelay).await_suspend(h);
            return true;
        }
        skill->RemoveObject();
        return false;
    }
    void await_resume() const {
        if (removeDelay > 0) skill->RemoveObject();
    }
};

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
