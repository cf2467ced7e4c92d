#include "platform/Scheduler.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/Clock.h"
#include "platform/Node.h"

namespace platform {

namespace {
// Fixed-step sums of game time drift by a few ulps; a wait due within this much has ended.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Inlined into the run loops: it runs for every resumed wait, so a call around it is a good share of
// the scheduler's own cost.
[[gnu::always_inline]] inline void Scheduler::Resume(detail::Task* t) {
    t->wait = detail::WaitKind::None;
    t->running = true;
    t->leaf.resume();
    t->running = false;
    if (t->cancelled || t->root.done()) Finish(t);
}

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
    frames_.clock = &clock_;
}

Scheduler::~Scheduler() {
    for (auto* t : tasks_) delete t;  // destroying the root Sequence destroys the coroutine frames
}

SequenceHandle Scheduler::Start(Node* owner, Sequence seq) {
    if (!seq.valid() || seq.done()) return {};
    detail::Task* t;
    if (!free_.empty()) {
        t = tasks_[free_.back()];
        free_.pop_back();
    } else {
        t = new detail::Task();
        t->index = static_cast<uint32_t>(tasks_.size());
        tasks_.push_back(t);
    }
    t->scheduler = this;
    t->frameWaits = &frames_;
    t->owner = owner;
    if (owner) {
        ++owner->sequenceCount;
        t->ownerPrev = nullptr;
        t->ownerNext = owner->firstSequence;
        if (t->ownerNext) t->ownerNext->ownerPrev = t;
        owner->firstSequence = t;
    }
    t->live = true;
    t->cancelled = false;
    t->wait = detail::WaitKind::None;
    seq.handle().promise().task = t;
    t->leaf = seq.handle();
    t->root = std::move(seq);
    ++liveCount_;
    SequenceHandle h{t->index, t->generation};
    Resume(t);
    // Outside the frame's run, a failure in the first steps belongs to the caller who started it.
    if (pendingError_ && !inRun_) {
        auto e = std::exchange(pendingError_, nullptr);
        std::rethrow_exception(e);
    }
    return h;
}

detail::Task* Scheduler::Lookup(SequenceHandle h) const {
    if (!h.valid() || h.index >= tasks_.size()) return nullptr;
    detail::Task* t = tasks_[h.index];
    return (t->live && t->generation == h.generation) ? t : nullptr;
}

bool Scheduler::IsRunning(SequenceHandle h) const {
    detail::Task* t = Lookup(h);
    return t && !t->cancelled;
}

void Scheduler::Stop(SequenceHandle h) {
    detail::Task* t = Lookup(h);
    if (!t) return;
    t->cancelled = true;
    if (!t->running) Finish(t);
}

void Scheduler::StopAllOf(Node* owner) {
    if (owner->sequenceCount == 0) return;
    // The owner's tasks as they are now, stopped in slot order. Destroying a coroutine frame may start
    // new sequences, even in a slot just freed; those are not stopped here (the generation tells).
    struct Own {
        detail::Task* task;
        uint32_t generation;
    };
    constexpr size_t kInline = 16;
    Own inlineOwn[kInline];
    std::vector<Own> manyOwn;
    size_t n = 0;
    for (detail::Task* t = owner->firstSequence; t; t = t->ownerNext, ++n) {
        if (n < kInline) {
            inlineOwn[n] = {t, t->generation};
            continue;
        }
        if (n == kInline) manyOwn.assign(inlineOwn, inlineOwn + kInline);
        manyOwn.push_back({t, t->generation});
    }
    Own* own = n <= kInline ? inlineOwn : manyOwn.data();
    std::sort(own, own + n, [](const Own& a, const Own& b) { return a.task->index < b.task->index; });
    for (size_t i = 0; i < n && owner->sequenceCount > 0; ++i) {
        detail::Task* t = own[i].task;
        if (t->live && t->owner == owner && !t->cancelled && t->generation == own[i].generation) {
            t->cancelled = true;
            if (!t->running) Finish(t);
        }
    }
}

void Scheduler::StopAll() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        detail::Task* t = tasks_[i];
        if (t->live && !t->cancelled) {
            t->cancelled = true;
            if (!t->running) Finish(t);
        }
    }
}

void Scheduler::Finish(detail::Task* t) {
    t->live = false;
    if (Node* owner = t->owner) {
        --owner->sequenceCount;
        if (t->ownerPrev)
            t->ownerPrev->ownerNext = t->ownerNext;
        else
            owner->firstSequence = t->ownerNext;
        if (t->ownerNext) t->ownerNext->ownerPrev = t->ownerPrev;
        t->ownerPrev = t->ownerNext = nullptr;
    }
    t->owner = nullptr;
    t->step = nullptr;
    t->condition = nullptr;
    t->wait = detail::WaitKind::None;
    ++t->waitId;
    if (++t->generation == 0) t->generation = 1;
    Sequence dead = std::move(t->root);  // frames destroyed here, after the task is marked dead
    t->leaf = {};
    free_.push_back(t->index);
    --liveCount_;
}

void Scheduler::StepFailed(detail::Task* t) {
    // As a failure inside the sequence: it ends, the others go on this frame.
    t->running = false;
    OnTaskException(std::current_exception());
    t->cancelled = true;
    Finish(t);
}

void Scheduler::SuspendTask(detail::Task* t, detail::WaitKind kind, double seconds,
                            std::function<bool()>&& cond) {
    if (t->cancelled) return;
    if (kind == detail::WaitKind::Condition) t->condition = std::move(cond);
    SuspendTask(t, kind, seconds);
}

void Scheduler::SuspendTask(detail::Task* t, detail::WaitKind kind, double seconds) {
    if (t->cancelled) return;
    t->wait = kind;
    t->waitFrame = clock_.frameCount();
    uint32_t id = ++t->waitId;
    switch (kind) {
        case detail::WaitKind::Frame:
            frames_.waiters.push_back({t->index, id});
            break;
        case detail::WaitKind::GameTime:
            t->resumeAt = clock_.time() + seconds;
            gameQueue_.push({t->resumeAt, ++order_, t->index, id});
            if (gameQueue_.size() > 4 * liveCount_ + 256) Compact(gameQueue_, kind);
            break;
        case detail::WaitKind::RealTime:
            t->resumeAt = clock_.realTime() + seconds;
            realQueue_.push({t->resumeAt, ++order_, t->index, id});
            if (realQueue_.size() > 4 * liveCount_ + 256) Compact(realQueue_, kind);
            break;
        case detail::WaitKind::Condition:  // the condition is in place already
            conditionWaiters_.push_back({t->index, id});
            break;
        case detail::WaitKind::None:
            break;
    }
}

void Scheduler::Compact(TimedQueue& q, detail::WaitKind kind) {
    // Stopped sequences leave their entries behind; long waits stopped often would pile them up.
    std::vector<TimedEntry> keep;
    keep.reserve(liveCount_);
    while (!q.empty()) {
        if (IsCurrent(q.top().index, q.top().waitId, kind)) keep.push_back(q.top());
        q.pop();
    }
    for (auto& e : keep) q.push(e);
}

void Scheduler::OnTaskException(std::exception_ptr e) {
    if (!pendingError_) pendingError_ = e;
}

bool Scheduler::IsCurrent(uint32_t index, uint32_t waitId, detail::WaitKind kind) const {
    const detail::Task* t = tasks_[index];
    return t->live && !t->cancelled && t->waitId == waitId && t->wait == kind;
}

void Scheduler::RunTimed(TimedQueue& q, double now, detail::WaitKind kind) {
    const uint64_t frame = clock_.frameCount();
    std::vector<TimedEntry> later;
    while (!q.empty() && q.top().at <= now + kTimeEpsilon) {
        TimedEntry e = q.top();
        q.pop();
        if (!IsCurrent(e.index, e.waitId, kind)) continue;
        detail::Task* t = tasks_[e.index];
        if (t->waitFrame == frame) {
            later.push_back(e);
            continue;
        }
        Resume(t);
    }
    for (auto& e : later) q.push(e);
}

void Scheduler::Run() {
    const uint64_t frame = clock_.frameCount();
    inRun_ = true;
    struct RunFlag {
        bool& flag;
        ~RunFlag() { flag = false; }
    } runFlag{inRun_};

    frameScratch_.clear();
    frameScratch_.swap(frames_.waiters);
    for (const WaitRef* w = frameScratch_.begin(), *end = frameScratch_.end(); w != end; ++w) {
        const uint32_t index = w->index, waitId = w->waitId;
        if (!IsCurrent(index, waitId, detail::WaitKind::Frame)) continue;
        detail::Task* t = tasks_[index];
        if (t->waitFrame == frame) {
            frames_.waiters.push_back({index, waitId});
            continue;
        }
        if (t->step) {
            // As if the step were the body of a NextFrame loop: a stop ends the sequence at its next
            // wait, the next frame's while the step goes on, else the first one after the loop.
            bool again;
            t->running = true;
            try {
                again = t->step(t->stepState);
            } catch (...) {
                StepFailed(t);
                continue;
            }
            t->running = false;
            if (again) {
                if (t->cancelled) {
                    Finish(t);
                } else {
                    t->waitFrame = frame;
                    frames_.waiters.push_back({index, ++t->waitId});
                }
                continue;
            }
            t->step = nullptr;
        }
        Resume(t);
    }

    // Most frames end no timed wait; only a due entry on top costs a call.
    if (!gameQueue_.empty() && gameQueue_.top().at <= clock_.time() + kTimeEpsilon)
        RunTimed(gameQueue_, clock_.time(), detail::WaitKind::GameTime);
    if (!realQueue_.empty() && realQueue_.top().at <= clock_.realTime() + kTimeEpsilon)
        RunTimed(realQueue_, clock_.realTime(), detail::WaitKind::RealTime);

    if (!conditionWaiters_.empty()) {
        scratch_.clear();
        scratch_.swap(conditionWaiters_);
        for (const auto& w : scratch_) {
            if (!IsCurrent(w.index, w.waitId, detail::WaitKind::Condition)) continue;
            detail::Task* t = tasks_[w.index];
            if (t->waitFrame == frame) {
                conditionWaiters_.push_back(w);
                continue;
            }
            // Held in a local: the condition may stop its own sequence, which clears the task.
            auto condition = std::move(t->condition);
            bool holds = false;
            try {
                holds = condition();
            } catch (...) {
                // A failing condition ends its own sequence; the others go on this frame.
                OnTaskException(std::current_exception());
                if (IsCurrent(w.index, w.waitId, detail::WaitKind::Condition)) {
                    t->cancelled = true;
                    Finish(t);
                }
                continue;
            }
            if (!IsCurrent(w.index, w.waitId, detail::WaitKind::Condition)) continue;
            if (!holds) {
                t->condition = std::move(condition);
                conditionWaiters_.push_back(w);
                continue;
            }
            t->condition = nullptr;
            Resume(t);
        }
    }

    if (pendingError_) {
        auto e = pendingError_;
        pendingError_ = nullptr;
        std::rethrow_exception(e);
    }
}

double Scheduler::NextGameWake() const {
    // Stale entries may sit on top; they only make the answer earlier, which is safe.
    return gameQueue_.empty() ? std::numeric_limits<double>::infinity() : gameQueue_.top().at;
}

}  // namespace platform
