/*
 * Checks that memory freed by one coroutine frame is handed to the next of the same size, and that
 * this reuse does not disturb running sequences. One test calls the pool directly; the others run
 * PoolProbe's coroutines in an engine and look at frame addresses, step counts or live sequences.
 * Addresses are compared only where kPooledFrames is set, while the step counts must hold either
 * way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Engine.h"
#include "platform/FramePool.h"

using namespace platform;

namespace {
constexpr double kPoolFrame = 1.0 / 60;

struct PoolProbe : Node {
    int steps = 0;
    std::vector<void*> innerFrames;
    Sequence Ticker() {
        for (;;) {
            co_await NextFrame();
            ++steps;
        }
    }
    Sequence Inner() {
        co_await NextFrame();
        ++steps;
    }
    Sequence TwoInner() {
        for (int i = 0; i < 2; ++i) {
            // inner is destroyed at the end of each pass, before the next call of Inner, so its
            // frame is free when the second one is allocated.
            Sequence inner = Inner();
            innerFrames.push_back(inner.handle().address());
            co_await inner;
        }
    }
    // Stops itself and starts another sequence of the same shape within one resume.
    Sequence StopsAndRestarts(SequenceHandle* self) {
        co_await NextFrame();
        // The stop does not cut the current resume short: the lines up to the next wait still run,
        // and the sequence is not resumed after it.
        StopSequence(*self);
        StartSequence(Ticker());
        ++steps;
        co_await NextFrame();
        ++steps;  // never
    }
};
}  // namespace

TEST(FramePool, AFreedBlockIsHandedOutAgainForTheSameSize) {
    struct Case {
        size_t size;
        bool pooled;
    };
    const Case cases[] = {{1, true}, {24, true}, {100, true}, {1000, true}, {4096, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        void* a = detail::PoolAllocate(c.size);
        std::memset(a, 0xab, c.size);  // the whole asked size is usable
        detail::PoolFree(a, c.size);
        void* b = detail::PoolAllocate(c.size);
        std::memset(b, 0xcd, c.size);
        if (detail::kPooledFrames && c.pooled) {
            EXPECT_EQ(a, b);
        }
        detail::PoolFree(b, c.size);
    }
    // Blocks of another size class are not mixed up with these.
    void* small = detail::PoolAllocate(16);
    detail::PoolFree(small, 16);
    void* large = detail::PoolAllocate(512);
    EXPECT_NE(small, large);
    detail::PoolFree(large, 512);
}

TEST(FramePool, AFinishedSequenceFrameIsReusedByTheNextOne) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<PoolProbe>();
    Sequence first = p->Ticker();
    // The frame exists as soon as Ticker is called, so its address can be read before the sequence
    // starts.
    void* frame = first.handle().address();
    auto h = p->StartSequence(std::move(first));
    engine.Step(kPoolFrame);
    p->StopSequence(h);
    Sequence second = p->Ticker();
    if (detail::kPooledFrames) {
        EXPECT_EQ(second.handle().address(), frame);
    }
    p->StartSequence(std::move(second));
    engine.Run(3, kPoolFrame);
    // One tick before the stop and three from the second ticker make 4.
    EXPECT_EQ(p->steps, 4);
}

TEST(FramePool, ANestedFrameFreedInsideItsParentsResumeIsReusedSafely) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<PoolProbe>();
    p->StartSequence(p->TwoInner());
    engine.Run(3, kPoolFrame);
    EXPECT_EQ(p->steps, 2);
    ASSERT_EQ(p->innerFrames.size(), 2u);
    // The first inner frame was freed while the outer one ran, and the second took it.
    if (detail::kPooledFrames) {
        EXPECT_EQ(p->innerFrames[0], p->innerFrames[1]);
    }
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
}

TEST(FramePool, ASequenceStoppedDuringItsOwnResumeFreesItsFrameOnlyAfterwards) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<PoolProbe>();
    SequenceHandle h;
    // h is not yet assigned when its address is passed; the coroutine reads it only after its
    // first wait, when the assignment is done.
    h = p->StartSequence(p->StopsAndRestarts(&h));
    engine.Step(kPoolFrame);
    EXPECT_EQ(p->steps, 1);
    EXPECT_EQ(engine.scheduler().liveCount(), 1u) << "only the ticker it started";
    // Its frame is free now; the next sequence may take it and runs as usual.
    p->StartSequence(p->Ticker());
    engine.Run(2, kPoolFrame);
    // The ticker started from inside and this one tick twice each, on top of the 1 from before: 5.
    EXPECT_EQ(p->steps, 1 + 2 * 2);
    p->Destroy();
    engine.Step(kPoolFrame);
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
}
