#include <gtest/gtest.h>

#include "platform/Engine.h"

using namespace platform;

namespace {
struct Probe : Node {
    int steps = 0;
    Sequence WaitGame(double s) {
        co_await Seconds(s);
        ++steps;
    }
};
}  // namespace

TEST(Sequence, GameSecondsFollowTimeScale) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    engine.clock().SetTimeScale(2);
    p->StartSequence(p->WaitGame(0.5));
    engine.RunFor(0.25 - 1.0 / 60, 1.0 / 60);
    EXPECT_EQ(p->steps, 0);
    engine.Step(1.0 / 60);
    EXPECT_EQ(p->steps, 1);
}
