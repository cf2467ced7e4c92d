#pragma once
#include <cstdint>
#include <functional>

#include "platform/Curve.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Sequence.h"

namespace runehold {

// Moves one property of a screen object from `from` to `to` over `duration` seconds, shaped by
// `tweenCurve`, forward or in reverse, once, in a loop or back and forth. The kinds say which
// property; this base keeps the timing. A tween is a node placed under the object it animates: a
// kind whose target is left empty takes its parent as the target when the parent is of the right
// type.
class UITweener : public platform::Node {
  public:
    static constexpr int kOnce = 1;
    static constexpr int kLoop = 2;      // replay in the same direction
    static constexpr int kPingPong = 4;  // replay in the other direction
    // Any other mode plays once.

    int mode = kOnce;
    platform::Curve tweenCurve;  // linear from (0, 0) to (1, 1)
    float delay = 0;             // seconds before the animation starts
    float duration = 1;          // seconds of one run
    bool ignoreTimeScale = false;
    bool playOnActive = false;
    // Runs at the end of every run (after the end value is applied), also between loop runs.
    std::function<void()> onFinish;

    // Run-time state.
    bool isFinished = true;
    platform::SequenceHandle tweener;  // the running run, empty between runs

    // Cancel a run in progress (its finish never runs) and start one from the beginning.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Stops where it is; the property keeps its current value.
    void Stop();

    // Apply the value at progress tweenCurve(0) / tweenCurve(1) of a direction.
    virtual void ResetToBeginning(bool isForward);
    virtual void ResetToFinishing(bool isForward);

    void OnEnabled() override;
    void OnDisabled() override;

  protected:
    // One pass from progress 0 to the end of `duration`; the run around it handles delay and finish.
    virtual platform::Sequence Tween(bool isForward);

    // What the kinds supply: whether the target is there, and the property at a progress.
    virtual bool HasTarget() const { return false; }
    virtual void ApplyProgress(float /*progress*/, bool /*isForward*/) {}

    // The transform a kind moves when its target is left empty: the parent, never a whole scene root.
    platform::Node* ParentTransform() const;

    // Value at progress p: forward from + p × (to − from); reverse to − p × (to − from).
    static float ValueAt(float from, float to, float p, bool isForward) {
        float diff = to - from;
        return isForward ? from + p * diff : to - p * diff;
    }
    static platform::Vec3 ValueAt(platform::Vec3 from, platform::Vec3 to, float p, bool isForward) {
        return {ValueAt(from.x, to.x, p, isForward), ValueAt(from.y, to.y, p, isForward),
                ValueAt(from.z, to.z, p, isForward)};
    }
    static platform::Color ValueAt(platform::Color from, platform::Color to, float p, bool isForward) {
        return {ValueAt(from.r, to.r, p, isForward), ValueAt(from.g, to.g, p, isForward),
                ValueAt(from.b, to.b, p, isForward), ValueAt(from.a, to.a, p, isForward)};
    }

  private:
    void Play(bool isForward);
    platform::Sequence Run(bool isForward, uint64_t runId);
    double Now() const;

    // Bumped by every start, stop and deactivation: a run that sees another number has been replaced.
    uint64_t runId_ = 0;
    platform::SequenceHandle run_;
};

}  // namespace runehold
