#pragma once
#include <cstdint>
#include <exception>
#include <queue>
#include <vector>

#include "platform/Clock.h"
#include "platform/Sequence.h"

namespace platform {

// Runs the timed sequences of every node. It reads the clock once per frame (in Run), so every
// sequence resumed in a frame sees the same time. Waits that begin in a frame end at the earliest
// in the next one.
class Scheduler {
  public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts `seq` for `owner`; it runs at once up to its first wait.
    SequenceHandle Start(Node* owner, Sequence seq);
    // Stops one sequence; a stale or empty handle is ignored. Safe from inside the sequence itself:
    // it then ends at its next wait.
    void Stop(SequenceHandle h);
    bool IsRunning(SequenceHandle h) const;
    void StopAllOf(Node* owner);
    // Stops every sequence (the engine does this before it frees its nodes).
    void StopAll();

    // Resumes every sequence whose wait has ended. Called once per frame by the engine.
    void Run();

    size_t liveCount() const { return liveCount_; }
    // Game time at which the earliest game-time wait ends (infinity when none); lets a caller skip idle
    // frames.
    double NextGameWake() const;
    bool HasFrameOrConditionWaiters() const { return !frames_.waiters.empty() || !conditionWaiters_.empty(); }

    const Clock& clock() const { return clock_; }

    // Internal: called by awaiters.
    // The frame and timed waits carry no condition: nothing to build or move for them each frame.
    void SuspendTask(detail::Task* t, detail::WaitKind kind, double seconds);
    void SuspendTask(detail::Task* t, detail::WaitKind kind, double seconds, std::function<bool()>&& cond);
    void OnTaskException(std::exception_ptr e);

  private:
    struct TimedEntry {
        double at;
        uint64_t order;
        uint32_t index;
        uint32_t waitId;
        bool operator>(const TimedEntry& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    using WaitRef = detail::WaitRef;
    using TimedQueue = std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<TimedEntry>>;

    detail::Task* Lookup(SequenceHandle h) const;
    bool IsCurrent(uint32_t index, uint32_t waitId, detail::WaitKind kind) const;
    void Resume(detail::Task* t);
    // An EveryFrame step threw: its sequence ends as one that failed.
    void StepFailed(detail::Task* t);
    void Finish(detail::Task* t);
    void RunTimed(TimedQueue& q, double now, detail::WaitKind kind);
    void Compact(TimedQueue& q, detail::WaitKind kind);

    const Clock& clock_;
    std::vector<detail::Task*> tasks_;
    std::vector<uint32_t> free_;
    size_t liveCount_ = 0;
    uint64_t order_ = 0;
    TimedQueue gameQueue_;
    TimedQueue realQueue_;
    detail::FrameWaits frames_;
    std::vector<WaitRef> conditionWaiters_;
    detail::WaitList frameScratch_;
    std::vector<WaitRef> scratch_;
    std::exception_ptr pendingError_;
    bool inRun_ = false;
};

}  // namespace platform
