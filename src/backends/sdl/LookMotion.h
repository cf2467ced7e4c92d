#pragma once
#include <cmath>

#include "platform/Math.h"

namespace runehold::backends {

// How a map object's picture moves this frame, worked out at draw time from what its unit is
// doing; the game's state is only read. Offsets are in reference pixels, rotation in degrees
// counter-clockwise, `tint` multiplies the picture's colour.
struct LookPose {
    platform::Vec2 offset;
    float rotation = 0;
    float alpha = 1;
    platform::Color tint = platform::Color::White();
    bool operator==(const LookPose&) const = default;
};

// What the pose is made from.
struct LookInput {
    int unitState = 0;             // UnitState as the animation controller's integer parameter
    float secondsInState = 0;      // since unitState last changed
    float secondsSinceAttack = 1e9f;  // since the controller last restarted "Attack"
    float secondsSinceHit = 1e9f;     // since the unit last lost health
    float time = 0;                // a running clock for the walk and the breath
    float height = 100;            // the picture's height, reference pixels
    float facing = 1;              // +1 walks right, -1 left (the lunge goes that way)
    bool reduceEffects = false;    // the setting that turns off shaking and flashing
};

struct LookMotion {
    static constexpr float kLunge = 0.25f;  // seconds of one attack lunge
    static constexpr float kFlinch = 0.18f;  // seconds of the flash and shake of a hit
    static constexpr float kFall = 0.4f;     // seconds to fall over
    static constexpr float kFade = 0.6f;     // then seconds to fade out

    static LookPose Pose(const LookInput& in) {
        constexpr float kPi = 3.14159265f;
        LookPose p;
        const float h = in.height > 0 ? in.height : 0;
        const float dir = in.facing < 0 ? -1.0f : 1.0f;
        switch (in.unitState) {
            case 6:  // dead
            case 7: {
                const float fall = platform::Clamp01(in.secondsInState / kFall);
                p.rotation = -dir * 80.0f * fall;  // falls backwards, away from where it went
                p.offset.y = -h * 0.15f * fall;
                p.alpha = 1.0f - platform::Clamp01((in.secondsInState - kFall) / kFade);
                return p;
            }
            case 1:  // walking in
            case 2:
                p.offset.y = std::fabs(std::sin(in.time * 2 * kPi * 2.0f)) * h * 0.05f;
                p.rotation = std::sin(in.time * 2 * kPi * 2.0f) * 3.0f;
                break;
            case 4:  // casting: rises a little
                p.offset.y = h * 0.04f * platform::Clamp01(in.secondsInState / 0.15f);
                break;
            default:  // standing: breathes
                p.offset.y = std::sin(in.time * 2 * kPi * 0.5f) * h * 0.01f;
                break;
        }
        if (in.secondsSinceAttack >= 0 && in.secondsSinceAttack < kLunge)
            p.offset.x += dir * h * 0.15f * std::sin(kPi * in.secondsSinceAttack / kLunge);
        const bool flinch = in.unitState == 5 || (in.secondsSinceHit >= 0 && in.secondsSinceHit < kFlinch);
        if (flinch && !in.reduceEffects) {
            const float t = in.unitState == 5 ? 0.0f : in.secondsSinceHit / kFlinch;
            const float k = 1.0f - platform::Clamp01(t);
            p.tint = {1.0f, 1.0f - 0.65f * k, 1.0f - 0.65f * k, 1.0f};
            p.offset.x += std::sin(in.time * 90.0f) * h * 0.03f * k;
        }
        return p;
    }
};

}  // namespace runehold::backends
