/*
 * Checks the pose computed for a unit from its state, its timers and its facing. Each test fills a
 * LookInput, usually through In, changes the one or two fields it is about and reads offset, tint,
 * rotation or alpha from the returned LookPose.
 */
#include "backends/sdl/LookMotion.h"

#include <gtest/gtest.h>

namespace runehold::backends {
namespace {

constexpr int kIdle = 0, kMove = 2, kAttack = 3, kDamaged = 5, kDead = 6;

// Height is 200 in every test, so the offset limits below are meant for that height.
LookInput In(int state, float inState = 0.5f) {
    LookInput in;
    in.unitState = state;
    in.secondsInState = inState;
    in.height = 200;
    return in;
}

TEST(LookMotionTest, AWalkingUnitBobsAndAStandingOneHardlyMoves) {
    float walkMax = 0, idleMax = 0;
    // Samples one second at 60 steps. The walk records only upward offsets, the idle pose its
    // largest offset either way.
    for (int i = 0; i < 60; ++i) {
        LookInput walk = In(kMove), idle = In(kIdle);
        walk.time = idle.time = i / 60.0f;
        walkMax = std::max(walkMax, LookMotion::Pose(walk).offset.y);
        idleMax = std::max(idleMax, std::fabs(LookMotion::Pose(idle).offset.y));
    }
    EXPECT_GT(walkMax, 5.0f);
    EXPECT_LT(idleMax, 3.0f);
}

TEST(LookMotionTest, AnAttackLungesTowardsWhereTheUnitFacesAndComesBack) {
    for (float facing : {1.0f, -1.0f}) {
        LookInput in = In(kAttack);
        in.facing = facing;
        in.secondsSinceAttack = LookMotion::kLunge / 2;
        // Multiplying by facing makes both directions positive: an offset of -25 with facing -1
        // gives 25.
        EXPECT_GT(LookMotion::Pose(in).offset.x * facing, 20.0f) << facing;
        in.secondsSinceAttack = LookMotion::kLunge + 0.01f;
        EXPECT_FLOAT_EQ(LookMotion::Pose(in).offset.x, 0.0f) << facing;
    }
}

TEST(LookMotionTest, AHitFlashesRedAndShakesUnlessEffectsAreReduced) {
    struct Case {
        int state;
        float sinceHit;
        bool reduce;
        bool flashes;
    };
    // A last hit 1e9 seconds ago leaves only the state to cause a flash; kFlinch + 0.01 lies just
    // past the end of the flinch.
    const Case cases[] = {
        {kIdle, 0.02f, false, true},
        {kIdle, LookMotion::kFlinch + 0.01f, false, false},
        {kDamaged, 1e9f, false, true},  // stunned or knocked back
        {kIdle, 0.02f, true, false},
        {kDamaged, 1e9f, true, false},
    };
    for (const Case& c : cases) {
        LookInput in = In(c.state);
        in.secondsSinceHit = c.sinceHit;
        in.reduceEffects = c.reduce;
        in.time = 0.37f;
        const LookPose p = LookMotion::Pose(in);
        EXPECT_EQ(p.tint.g < 0.9f, c.flashes) << c.state << " " << c.sinceHit << " " << c.reduce;
        EXPECT_FLOAT_EQ(p.tint.r, 1.0f);
        if (!c.flashes) {
            EXPECT_NEAR(p.offset.x, 0.0f, 1e-4f);
        }
    }
}

TEST(LookMotionTest, ADeadUnitFallsOverThenFadesAway) {
    const LookPose start = LookMotion::Pose(In(kDead, 0));
    // The fall and the fade run one after the other: alpha is still 1 at kFall and reaches 0 at
    // kFall + kFade.
    const LookPose fallen = LookMotion::Pose(In(kDead, LookMotion::kFall));
    const LookPose gone = LookMotion::Pose(In(kDead, LookMotion::kFall + LookMotion::kFade));
    EXPECT_FLOAT_EQ(start.alpha, 1.0f);
    EXPECT_FLOAT_EQ(start.rotation, 0.0f);
    EXPECT_NEAR(std::fabs(fallen.rotation), 80.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fallen.alpha, 1.0f);
    EXPECT_FLOAT_EQ(gone.alpha, 0.0f);
}

}  // namespace
}  // namespace runehold::backends
