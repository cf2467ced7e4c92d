#include "ui/tween/UITweener.h"

#include "platform/Engine.h"

namespace runehold {

namespace {
// Real-time tweens step on this interval rather than every frame.
constexpr double kRealTimeStep = 0.01;
// Finish actions running right now (of any tween). A run started from one that would end without
// waiting waits a frame first, so tweens that replay each other from their finish cannot recurse
// without bound.
int finishDepth = 0;
struct FinishScope {
    FinishScope() { ++finishDepth; }
    ~FinishScope() { --finishDepth; }
    FinishScope(const FinishScope&) = delete;
    FinishScope& operator=(const FinishScope&) = delete;
};
}  // namespace

void UITweener::Play(bool isForward) {
    StopAllSequences();
    const uint64_t id = ++runId_;
    tweener = {};
    run_ = {};
    // An inactive node runs nothing; it stays idle until it is played again (or activated with
    // playOnActive).
    if (!activeInHierarchy() || isDestroyed()) {
        isFinished = true;
        return;
    }
    isFinished = false;
    platform::SequenceHandle h = StartSequence(Run(isForward, id));
    // The run may already be over (no delay, no duration) or replaced from its own finish.
    if (runId_ == id && IsSequenceRunning(h)) {
        run_ = h;
        if (!isFinished) tweener = h;
    }
}

void UITweener::Stop() {
    ++runId_;
    StopSequence(run_);
    tweener = {};
    isFinished = true;
}

void UITweener::OnEnabled() {
    if (playOnActive) PlayForward();
}

void UITweener::OnDisabled() {
    // The engine stops an inactive node's sequences; no run is in progress any more.
    ++runId_;
    run_ = {};
    tweener = {};
    isFinished = true;
}

void UITweener::ResetToBeginning(bool isForward) {
    ApplyProgress(tweenCurve.Evaluate(0), isForward);
}

void UITweener::ResetToFinishing(bool isForward) {
    ApplyProgress(tweenCurve.Evaluate(1), isForward);
}

platform::Node* UITweener::ParentTransform() const {
    Node* p = parent();
    if (!p || p == &engine().sceneRoot() || p == &engine().persistentRoot()) return nullptr;
    return p;
}

double UITweener::Now() const {
    const platform::Clock& clock = engine().clock();
    return ignoreTimeScale ? clock.realTime() : clock.time();
}

platform::Sequence UITweener::Tween(bool isForward) {
    if (!HasTarget()) co_return;
    const bool realTime = ignoreTimeScale;
    const platform::Clock& clock = engine().clock();
    const double start = realTime ? clock.realTime() : clock.time();
    for (;;) {
        const double elapsed = (realTime ? clock.realTime() : clock.time()) - start;
        if (!(elapsed < duration)) break;  // also ends a NaN duration
        ApplyProgress(tweenCurve.Evaluate(static_cast<float>(elapsed / duration)), isForward);
        if (realTime)
            co_await platform::RealSeconds(kRealTimeStep);
        else
            co_await platform::NextFrame();
    }
}

platform::Sequence UITweener::Run(bool isForward, uint64_t runId) {
    const bool startedInFinish = finishDepth > 0;
    for (;;) {
        const uint64_t startFrame = engine().clock().frameCount();
        ResetToBeginning(isForward);
        if (delay > 0) {
            if (ignoreTimeScale)
                co_await platform::RealSeconds(delay);
            else
                co_await platform::Seconds(delay);
        }
        co_await Tween(isForward);
        if (startedInFinish && engine().clock().frameCount() == startFrame) {
            co_await platform::NextFrame();
            if (runId_ != runId) co_return;
        }

        tweener = {};
        ResetToFinishing(isForward);
        isFinished = true;
        if (onFinish) {
            // A copy: the action may replace or clear onFinish while it runs (a window closing itself).
            auto action = onFinish;
            FinishScope scope;
            action();
        }
        // Stopped, replayed, deactivated or destroyed from the finish action: that wins over the mode.
        if (runId_ != runId || isDestroyed()) co_return;
        if (mode == kPingPong)
            isForward = !isForward;
        else if (mode != kLoop)
            co_return;
        // A run that took no time at all would otherwise replay forever within one frame.
        if (engine().clock().frameCount() == startFrame) {
            co_await platform::NextFrame();
            if (runId_ != runId) co_return;
        }
        isFinished = false;
        tweener = run_;
    }
}

}  // namespace runehold
