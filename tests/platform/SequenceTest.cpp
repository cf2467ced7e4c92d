#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60;

struct Probe : Node {
    int steps = 0;
    std::vector<std::string> log;
    Sequence WaitGame(double s) {
        co_await Seconds(s);
        ++steps;
    }
    Sequence WaitReal(double s) {
        co_await RealSeconds(s);
        ++steps;
    }
    Sequence Ticker() {
        for (;;) {
            co_await NextFrame();
            ++steps;
        }
    }
    Sequence Inner(std::string tag) {
        log.push_back(tag + " in");
        co_await NextFrame();
        log.push_back(tag + " out");
    }
    Sequence Outer() {
        log.push_back("outer begin");
        co_await Inner("a");
        co_await Inner("b");
        log.push_back("outer end");
    }
    Sequence StopsItself(SequenceHandle* self) {
        co_await NextFrame();  // by now the caller holds the handle
        ++steps;
        StopSequence(*self);
        ++steps;  // runs on to the next wait
        co_await NextFrame();
        ++steps;  // never
    }
    Sequence DestroysOwner() {
        Destroy();
        co_await NextFrame();
        ++steps;  // never
    }
    Sequence Fails(bool atOnce) {
        if (!atOnce) co_await NextFrame();
        throw std::runtime_error("sequence failed");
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

TEST(Sequence, GameSecondsNeverEndAtTimeScaleZeroWhileRealSecondsGoOn) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    engine.clock().SetTimeScale(0);
    p->StartSequence(p->WaitGame(0.5));
    p->StartSequence(p->WaitReal(0.5));
    engine.RunFor(10, kFrame);
    EXPECT_EQ(p->steps, 1) << "only the real-time wait ended";
    engine.clock().SetTimeScale(1);
    engine.RunFor(0.5, kFrame);
    EXPECT_EQ(p->steps, 2);
}

TEST(Sequence, AWaitBegunInAFrameEndsAtTheEarliestInTheNext) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    p->StartSequence(p->WaitGame(0));
    EXPECT_EQ(p->steps, 0);
    engine.Step(kFrame);
    EXPECT_EQ(p->steps, 1);
    p->StartSequence(p->Ticker());
    engine.Run(3, kFrame);
    EXPECT_EQ(p->steps, 4);
}

TEST(Sequence, NestedSequencesRunToTheirEndInsideTheAwaitingOne) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    auto h = p->StartSequence(p->Outer());
    EXPECT_EQ(p->log, (std::vector<std::string>{"outer begin", "a in"}));
    engine.Step(kFrame);
    EXPECT_EQ(p->log, (std::vector<std::string>{"outer begin", "a in", "a out", "b in"}));
    engine.Step(kFrame);
    EXPECT_EQ(p->log.back(), "outer end");
    EXPECT_FALSE(p->IsSequenceRunning(h));
}

TEST(Sequence, StoppingANestedSequenceStopsTheWholeChain) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    auto h = p->StartSequence(p->Outer());
    p->StopSequence(h);
    engine.Run(5, kFrame);
    EXPECT_EQ(p->log, (std::vector<std::string>{"outer begin", "a in"}));
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
}

TEST(Sequence, StopOneOrAll) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    auto a = p->StartSequence(p->Ticker());
    auto b = p->StartSequence(p->Ticker());
    engine.Step(kFrame);
    EXPECT_EQ(p->steps, 2);
    SequenceHandle stale = a;
    p->StopSequence(a);
    EXPECT_FALSE(a.valid()) << "the handle is cleared";
    EXPECT_FALSE(p->IsSequenceRunning(stale));
    EXPECT_TRUE(p->IsSequenceRunning(b));
    engine.Step(kFrame);
    EXPECT_EQ(p->steps, 3);
    // A stale handle stays harmless even after its slot is reused.
    auto c = p->StartSequence(p->Ticker());
    p->StopSequence(stale);
    EXPECT_TRUE(p->IsSequenceRunning(c));
    p->StopAllSequences();
    engine.Run(3, kFrame);
    EXPECT_EQ(p->steps, 3);
    EXPECT_EQ(p->sequenceCount, 0);
}

TEST(Sequence, StoppingOneNodesSequencesLeavesTheOthersRunning) {
    Engine engine;
    auto* a = engine.sceneRoot().AddChild<Probe>();
    auto* b = engine.sceneRoot().AddChild<Probe>();
    // More than a handful on one node, their slots between the other node's.
    for (int i = 0; i < 20; ++i) {
        a->StartSequence(a->Ticker());
        if (i % 7 == 0) b->StartSequence(b->Ticker());
    }
    engine.Step(kFrame);
    EXPECT_EQ(a->steps, 20);
    EXPECT_EQ(b->steps, 3);
    a->StopAllSequences();
    EXPECT_EQ(a->sequenceCount, 0);
    EXPECT_EQ(engine.scheduler().liveCount(), 3u);
    engine.Step(kFrame);
    EXPECT_EQ(a->steps, 20);
    EXPECT_EQ(b->steps, 6);
    // New ones in the freed slots belong to their own node.
    for (int i = 0; i < 5; ++i) a->StartSequence(a->Ticker());
    engine.Step(kFrame);
    EXPECT_EQ(a->steps, 25);
    b->Destroy();
    EXPECT_EQ(engine.scheduler().liveCount(), 5u);
    engine.Step(kFrame);
    EXPECT_EQ(a->steps, 30);
    a->StopAllSequences();
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
}

TEST(Sequence, StopFromInsideEndsAtTheNextWait) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    SequenceHandle h;
    h = p->StartSequence(p->StopsItself(&h));
    engine.Step(kFrame);
    EXPECT_EQ(p->steps, 2);
    engine.Run(3, kFrame);
    EXPECT_EQ(p->steps, 2);
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
}

TEST(Sequence, NeverResumedAfterItsNodeIsGone) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    Ref<Probe> rp(p);
    p->StartSequence(p->DestroysOwner());
    EXPECT_FALSE(rp);
    EXPECT_EQ(engine.scheduler().liveCount(), 0u) << "stopped the moment its node was destroyed";
    engine.Run(3, kFrame);

    auto* q = engine.sceneRoot().AddChild<Probe>();
    q->StartSequence(q->Ticker());
    auto* child = q->AddChild<Probe>();
    child->StartSequence(child->WaitGame(0.1));
    q->Destroy();
    EXPECT_EQ(engine.scheduler().liveCount(), 0u) << "children's sequences stop too";
    engine.Run(10, kFrame);
}

TEST(Sequence, DeactivationStopsSequencesAndInactiveNodesRefuseNewOnes) {
    Engine engine;
    auto* parent = engine.sceneRoot().AddChild<Node>();
    auto* p = parent->AddChild<Probe>();
    p->StartSequence(p->Ticker());
    engine.Step(kFrame);
    EXPECT_EQ(p->steps, 1);
    parent->SetActive(false);
    EXPECT_EQ(p->sequenceCount, 0);
    EXPECT_FALSE(p->StartSequence(p->Ticker()).valid());
    parent->SetActive(true);
    engine.Run(3, kFrame);
    EXPECT_EQ(p->steps, 1) << "a stopped sequence does not come back with its node";
}

TEST(Sequence, UntilIsTestedAtOnceAndThenOnceAFrame) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    bool ready = true;
    int checks = 0;
    auto seq = [](Probe* self, bool* flag, int* count) -> Sequence {
        co_await Until([flag, count] {
            ++*count;
            return *flag;
        });
        ++self->steps;
    };
    p->StartSequence(seq(p, &ready, &checks));
    EXPECT_EQ(p->steps, 1) << "a condition that already holds does not wait";
    ready = false;
    checks = 0;
    p->StartSequence(seq(p, &ready, &checks));
    engine.Run(3, kFrame);
    EXPECT_EQ(p->steps, 1);
    EXPECT_EQ(checks, 4);
    engine.clock().SetTimeScale(0);  // conditions do not depend on game time
    ready = true;
    engine.Step(kFrame);
    EXPECT_EQ(p->steps, 2);
}

TEST(Sequence, AFailureStopsOnlyItsOwnSequenceAndReachesTheCaller) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    EXPECT_THROW(p->StartSequence(p->Fails(true)), std::runtime_error) << "outside a frame: at once";
    p->StartSequence(p->Fails(false));
    p->StartSequence(p->Ticker());
    EXPECT_THROW(engine.Step(kFrame), std::runtime_error);
    EXPECT_EQ(p->steps, 1) << "the other sequence still ran this frame";
    EXPECT_EQ(p->sequenceCount, 1);
    engine.Step(kFrame);
    EXPECT_EQ(p->steps, 2);

    bool boom = false;
    auto cond = [](bool* b) -> Sequence {
        co_await Until([b] {
            if (*b) throw std::logic_error("bad condition");
            return false;
        });
    };
    p->StartSequence(cond(&boom));
    boom = true;
    EXPECT_THROW(engine.Step(kFrame), std::logic_error);
    EXPECT_EQ(p->sequenceCount, 1) << "the failing condition ended its sequence";
    EXPECT_EQ(p->steps, 3);
}

TEST(Sequence, StoppedLongWaitsDoNotPileUp) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    for (int i = 0; i < 5000; ++i) {
        auto h = p->StartSequence(p->WaitGame(3600));
        p->StopSequence(h);
    }
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
    p->StartSequence(p->WaitGame(0.1));
    engine.RunFor(0.2, kFrame);
    EXPECT_EQ(p->steps, 1);
}
