/*
 * Checks sequences: coroutines started on a node that wait for time, frames, conditions or other
 * sequences. StartSequence runs a body up to its first wait before it returns; the rest runs
 * inside the frames that Step, Run and RunFor drive. The tests start a few bodies, run frames, and
 * compare what the bodies counted or logged with the node's sequenceCount and the scheduler's
 * liveCount. A sequence is bound to its node, so stopping, deactivating or destroying the node
 * ends it. The last part runs the same steps through EveryFrame and through a NextFrame loop and
 * expects equal logs.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60;

// The bodies are member coroutines and reach steps and log through this. Resuming one after its
// node was freed would touch dead memory, which is why sequences must end with their node.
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
    // Has no end of its own, so it counts one step a frame for as long as it is left running.
    Sequence Ticker() {
        for (;;) {
            co_await NextFrame();
            ++steps;
        }
    }
    // The tag is taken by value: the coroutine keeps its own copy across the wait and needs it
    // again afterwards.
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
    // Takes a pointer because the handle does not exist yet when the coroutine is made;
    // StartSequence returns it only after the first part of the body has run.
    Sequence StopsItself(SequenceHandle* self) {
        co_await NextFrame();  // by now the caller holds the handle
        ++steps;
        StopSequence(*self);
        ++steps;  // runs on to the next wait
        co_await NextFrame();
        ++steps;  // never
    }
    Sequence DestroysOwner() {
        // Runs before the first wait, so the node is destroyed while StartSequence is still at
        // work on it.
        Destroy();
        co_await NextFrame();
        ++steps;  // never
    }
    Sequence Fails(bool atOnce) {
        // Decides who sees the exception: without a wait it is thrown while StartSequence runs the
        // body, with one it comes up in a later Step.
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
    // At time scale 2, 0.5 game seconds take 0.25 real seconds, or 15 frames of 1/60. This runs 14
    // of them, about 0.467 game seconds; the Step below is the fifteenth and completes the wait.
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
    // Ten real seconds pass but no game time at all, so the game wait has not moved.
    engine.RunFor(10, kFrame);
    EXPECT_EQ(p->steps, 1) << "only the real-time wait ended";
    engine.clock().SetTimeScale(1);
    // The game wait was only held up, not lost: 0.5 seconds at scale 1 complete it.
    engine.RunFor(0.5, kFrame);
    EXPECT_EQ(p->steps, 2);
}

TEST(Sequence, AWaitBegunInAFrameEndsAtTheEarliestInTheNext) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    // Even a wait of 0 seconds gives up control, so the step is not counted until the next frame.
    p->StartSequence(p->WaitGame(0));
    EXPECT_EQ(p->steps, 0);
    engine.Step(kFrame);
    EXPECT_EQ(p->steps, 1);
    p->StartSequence(p->Ticker());
    engine.Run(3, kFrame);
    // One step from the zero wait and three from the ticker, which counts once in each of the 3
    // frames.
    EXPECT_EQ(p->steps, 4);
}

TEST(Sequence, NestedSequencesRunToTheirEndInsideTheAwaitingOne) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    auto h = p->StartSequence(p->Outer());
    // StartSequence went through the outer body into the inner one and stopped at that one's wait.
    EXPECT_EQ(p->log, (std::vector<std::string>{"outer begin", "a in"}));
    engine.Step(kFrame);
    // A single frame ends a and brings b up to its wait: the outer body goes on in the same frame
    // in which the inner one ends.
    EXPECT_EQ(p->log, (std::vector<std::string>{"outer begin", "a in", "a out", "b in"}));
    engine.Step(kFrame);
    EXPECT_EQ(p->log.back(), "outer end");
    EXPECT_FALSE(p->IsSequenceRunning(h));
}

TEST(Sequence, StoppingANestedSequenceStopsTheWholeChain) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    auto h = p->StartSequence(p->Outer());
    // The handle belongs to the outer sequence while the wait under way is the inner one's. Both
    // end: "a out" never appears, and the scheduler holds nothing more.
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
    // StopSequence clears the handle it is given, so a copy is kept to see what an outdated handle
    // does.
    SequenceHandle stale = a;
    p->StopSequence(a);
    EXPECT_FALSE(a.valid()) << "the handle is cleared";
    EXPECT_FALSE(p->IsSequenceRunning(stale));
    EXPECT_TRUE(p->IsSequenceRunning(b));
    engine.Step(kFrame);
    // Only b is left to tick: 2 + 1 = 3.
    EXPECT_EQ(p->steps, 3);
    // A stale handle stays harmless even after its slot is reused.
    auto c = p->StartSequence(p->Ticker());
    p->StopSequence(stale);
    EXPECT_TRUE(p->IsSequenceRunning(c));
    p->StopAllSequences();
    engine.Run(3, kFrame);
    // Neither b nor c ticked again. c was started after the last frame and stopped before the
    // next, so it never counted a step.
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
        // True for i = 0, 7 and 14, so b gets 3 sequences, spread among the 20 of a.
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
    // b went on undisturbed, 3 + 3 = 6, while a stayed at 20.
    EXPECT_EQ(b->steps, 6);
    // New ones in the freed slots belong to their own node.
    for (int i = 0; i < 5; ++i) a->StartSequence(a->Ticker());
    engine.Step(kFrame);
    EXPECT_EQ(a->steps, 25);
    b->Destroy();
    // The three sequences of b end inside Destroy, without waiting for a frame. What is left are
    // the 5 new ones of a.
    EXPECT_EQ(engine.scheduler().liveCount(), 5u);
    engine.Step(kFrame);
    EXPECT_EQ(a->steps, 30);
    a->StopAllSequences();
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
}

TEST(Sequence, StopFromInsideEndsAtTheNextWait) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    // Declared on its own because the coroutine gets its address. The assignment below has to be
    // done before the first frame, when the body reads the handle.
    SequenceHandle h;
    h = p->StartSequence(p->StopsItself(&h));
    engine.Step(kFrame);
    // Counted once before and once after StopSequence: stopping itself does not cut a body off in
    // the middle, it only keeps it from passing its next wait.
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
    // p is freed in the first of these frames, so its steps can no longer be read. The check is
    // that the frames run through without resuming the body.
    engine.Run(3, kFrame);

    auto* q = engine.sceneRoot().AddChild<Probe>();
    q->StartSequence(q->Ticker());
    auto* child = q->AddChild<Probe>();
    child->StartSequence(child->WaitGame(0.1));
    // Only the parent is destroyed; the child's own sequence has to end along with it.
    q->Destroy();
    EXPECT_EQ(engine.scheduler().liveCount(), 0u) << "children's sequences stop too";
    // Ten frames are about 0.17 seconds, longer than the child's wait of 0.1, so a wait left
    // behind would have come due here.
    engine.Run(10, kFrame);
}

TEST(Sequence, DeactivationStopsSequencesAndInactiveNodesRefuseNewOnes) {
    Engine engine;
    auto* parent = engine.sceneRoot().AddChild<Node>();
    auto* p = parent->AddChild<Probe>();
    p->StartSequence(p->Ticker());
    engine.Step(kFrame);
    EXPECT_EQ(p->steps, 1);
    // Switching off the parent is enough, as p becomes inactive through it.
    parent->SetActive(false);
    EXPECT_EQ(p->sequenceCount, 0);
    // A refused start is no error: it returns a handle that is not valid.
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
    // Everything comes in as parameters, which the coroutine copies into its own frame. Captures
    // would stay in the lambda object, which would then have to outlive the sequence.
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
    // One test inside StartSequence and one in each of the 3 frames.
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
    // Started after the failing one, so it shows that the exception does not cut short the rest of
    // the frame.
    p->StartSequence(p->Ticker());
    EXPECT_THROW(engine.Step(kFrame), std::runtime_error);
    EXPECT_EQ(p->steps, 1) << "the other sequence still ran this frame";
    // The 1 is the ticker; the failed sequence no longer counts.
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
    // Set only after StartSequence has tested the condition once, so the exception comes from the
    // test made inside Step.
    boom = true;
    EXPECT_THROW(engine.Step(kFrame), std::logic_error);
    EXPECT_EQ(p->sequenceCount, 1) << "the failing condition ended its sequence";
    EXPECT_EQ(p->steps, 3);
}

TEST(Sequence, StoppedLongWaitsDoNotPileUp) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Probe>();
    for (int i = 0; i < 5000; ++i) {
        // An hour of game time, so none of these waits could come due within the test; only
        // stopping removes them.
        auto h = p->StartSequence(p->WaitGame(3600));
        p->StopSequence(h);
    }
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
    p->StartSequence(p->WaitGame(0.1));
    // About 12 frames, enough for the wait of 0.1 seconds. It must end as usual after the 5000
    // stopped ones.
    engine.RunFor(0.2, kFrame);
    EXPECT_EQ(p->steps, 1);
}

namespace {
// ---------------------------------------------------------------- EveryFrame

struct EveryFrameCase {
    const char* name;
    int steps;     // the step goes on this many times, then says it is done
    int stopAt;    // at this step (1-based) it stops its own sequence; 0 = never
    bool failAt2;  // the second step throws
};
// GoogleTest finds this function by its name and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const EveryFrameCase& c, std::ostream* os) {
    *os << c.name;
}

struct EveryFrameStepper : Node {
    std::vector<std::string>* log = nullptr;
    EveryFrameCase c{};
    int done = 0;
    // Filled in when StartSequence returns. StepOnce reads it at the first frame at the earliest,
    // when it is already set.
    SequenceHandle self;
    // A static function with a void pointer, because EveryFrame is given a plain function and the
    // argument to call it with; Steps passes this.
    static bool StepOnce(void* p) {
        auto* s = static_cast<EveryFrameStepper*>(p);
        ++s->done;
        s->log->push_back(s->name() + " step " + std::to_string(s->done));
        // Comes after the log entry, so the step that fails is still on record.
        if (s->c.failAt2 && s->done == 2) throw std::runtime_error("step failed");
        if (s->done == s->c.stopAt) s->StopSequence(s->self);
        // True asks for another step. With steps = 3 the calls return true, true, false. When
        // stopAt is 3, the third call both stops the sequence and reports that it is done.
        return s->done < s->c.steps;
    }
    // `asLoop`: the same steps as a plain NextFrame loop, to compare with.
    Sequence Steps(bool asLoop) {
        log->push_back(name() + " begin");
        if (asLoop) {
            // Waits before the first step, so that step comes in the frame after the start and not
            // directly behind "begin".
            do co_await NextFrame();
            while (StepOnce(this));
        } else {
            co_await EveryFrame(&StepOnce, this);
        }
        log->push_back(name() + " after");
        // One more wait behind the steps, to show that the body carries on normally and that a
        // sequence stopped at its last step gets as far as "after" but not to "end".
        co_await NextFrame();
        log->push_back(name() + " end");
    }
};

// Two steppers around a ticker, for five frames: what each did, frame by frame.
std::vector<std::string> EveryFrameLog(const EveryFrameCase& c, bool asLoop) {
    // Each run has its own engine and log, so both forms start from the same state. Exceptions and
    // the final live count are written as log lines too, so comparing two vectors covers them.
    Engine engine;
    std::vector<std::string> log;
    auto start = [&](const char* name) {
        auto* s = engine.sceneRoot().AddChild<EveryFrameStepper>();
        s->SetName(name);
        s->log = &log;
        s->c = c;
        // Has to come last: the body logs "begin" inside this call and needs the log and the name
        // by then.
        s->self = s->StartSequence(s->Steps(asLoop));
    };
    start("A");
    auto* ticker = engine.sceneRoot().AddChild<Node>();
    auto tick = [](std::vector<std::string>* l) -> Sequence {
        for (;;) {
            co_await NextFrame();
            l->push_back("tick");
        }
    };
    ticker->StartSequence(tick(&log));
    start("C");
    for (int f = 1; f <= 5; ++f) {
        log.push_back("frame " + std::to_string(f));
        try {
            engine.Step(kFrame);
        } catch (const std::runtime_error& e) {
            log.push_back(std::string("threw: ") + e.what());
        }
    }
    log.push_back("live " + std::to_string(engine.scheduler().liveCount()));
    return log;
}

}  // namespace

class EveryFrameSteps : public ::testing::TestWithParam<EveryFrameCase> {};

// Steps come in the place and frame a NextFrame loop's would, the sequence goes on in the frame its
// step is done, and stops and failures end it where they would end the loop.
TEST_P(EveryFrameSteps, KeepTheOrderOfANextFrameLoop) {
    const EveryFrameCase& c = GetParam();
    const std::vector<std::string> loop = EveryFrameLog(c, true);
    EXPECT_EQ(EveryFrameLog(c, false), loop);
    // Only the case threeSteps gets in here. Equal logs alone would also pass if both forms were
    // wrong in the same way, so one log is compared with a written-out list. Its "live 1" is the
    // ticker, which never ends.
    if (c.steps == 3 && !c.stopAt && !c.failAt2) {
        // Spelled out once: the steps keep their places around the ticker; after its last step a
        // sequence goes on in that same frame.
        const std::vector<std::string> want{
            "A begin", "C begin",  "frame 1", "A step 1", "tick",    "C step 1", "frame 2",  "A step 2",
            "tick",    "C step 2", "frame 3", "A step 3", "A after", "tick",     "C step 3", "C after",
            "frame 4", "A end",    "tick",    "C end",    "frame 5", "tick",     "live 1"};
        EXPECT_EQ(loop, want);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryFrameSteps,
                         ::testing::Values(EveryFrameCase{"threeSteps", 3, 0, false},
                                           EveryFrameCase{"oneStep", 1, 0, false},
                                           EveryFrameCase{"stopsWhileGoingOn", 3, 2, false},
                                           EveryFrameCase{"stopsAtItsLastStep", 3, 3, false},
                                           EveryFrameCase{"failsAtItsSecondStep", 3, 0, true}),
                         [](const ::testing::TestParamInfo<EveryFrameCase>& i) {
                             // GoogleTest builds the test names from this, so each has to be
                             // unique and made of letters, digits and underscores.
                             return std::string(i.param.name);
                         });

TEST(Sequence, EveryFrameStopsWithItsNode) {
    Engine engine;
    std::vector<std::string> log;
    auto* s = engine.sceneRoot().AddChild<EveryFrameStepper>();
    s->SetName("A");
    s->log = &log;
    // 100 steps cannot be used up in the 4 frames of this test, so only Destroy can end them.
    s->c = {"long", 100, 0, false};
    s->self = s->StartSequence(s->Steps(false));
    engine.Run(2, kFrame);
    s->Destroy();
    engine.Run(2, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"A begin", "A step 1", "A step 2"}));
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
}
