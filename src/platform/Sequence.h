#pragma once
// Timed sequences: multi-frame routines written as C++20 coroutines.
//
//   platform::Sequence UIThing::Blink() {
//       co_await platform::Seconds(0.5f);      // game time: scaled, stops while paused
//       co_await platform::RealSeconds(0.1f);  // real time: runs on while paused
//       co_await platform::NextFrame();
//       co_await platform::Until([this] { return ready; });
//       co_await Other();                      // runs a nested sequence to its end
//   }
//   handle = node->StartSequence(Blink());
//
// Coroutines take parameters by value and capture nothing by reference: their frames outlive the
// caller's locals. A sequence belongs to a node; it is destroyed (never resumed) when the node is
// destroyed or deactivated, or when stopped through its handle.
//
// g++ 12 destroys a lambda temporary inside a co_await expression twice. A lambda for Until that
// captures anything with a destructor (shared_ptr, string, Ref) is named first:
//   platform::Until loaded([flag] { return *flag; });
//   co_await loaded;
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/Clock.h"
#include "platform/Coroutine.h"
#include "platform/FramePool.h"

namespace platform {

class Scheduler;
class Node;

namespace detail {
struct Task;
}

class Sequence {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::Task* task = nullptr;
        coro::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames are recycled by size: each started sequence and each awaited one has its own.
        static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::PoolFree(p, size); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it inside the awaiting one, to its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started sequence; stays safe to use after the sequence has ended.
struct SequenceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no sequence
    bool valid() const { return generation != 0; }
    explicit operator bool() const { return valid(); }
    bool operator==(const SequenceHandle&) const = default;
};

namespace detail {

enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, Condition };

struct WaitRef {
    uint32_t index;
    uint32_t waitId;
};

// A growable list of waits. Its push is the inline fast path of every next-frame wait; growing is
// out of line, so that path has no registers to save (with std::vector it had).
class WaitList {
  public:
    WaitList() = default;
    ~WaitList() { delete[] data_; }
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;

    [[gnu::always_inline]] void push_back(WaitRef w) {
        if (size_ == capacity_) Grow();
        data_[size_++] = w;
    }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void clear() { size_ = 0; }
    const WaitRef* begin() const { return data_; }
    const WaitRef* end() const { return data_ + size_; }
    void swap(WaitList& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }

  private:
    void Grow();
    WaitRef* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// The scheduler's next-frame waiters. Most sequences wait a frame every frame, so the awaiter
// queues itself here inline instead of calling into the scheduler.
struct FrameWaits {
    const Clock* clock = nullptr;
    WaitList waiters;
};

struct Task {
    Scheduler* scheduler = nullptr;
    FrameWaits* frameWaits = nullptr;
    Node* owner = nullptr;
    Sequence root;
    coro::coroutine_handle<> leaf;  // the innermost coroutine to resume
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;
    uint64_t waitFrame = 0;  // frame in which the wait began; never resumed in that same frame
    std::function<bool()> condition;
    uint32_t generation = 1;
    uint32_t index = 0;
    uint32_t waitId = 0;  // bumps on every suspension; stale queue entries are skipped
    bool running = false;
    bool cancelled = false;
    bool live = false;
    bool (*step)(void*) = nullptr;  // set while the sequence waits in EveryFrame
    void* stepState = nullptr;
    Task* ownerPrev = nullptr;  // the owner's live tasks, a list the owner node heads
    Task* ownerNext = nullptr;
};

void Suspend(Sequence::Handle h, WaitKind kind, double seconds);
void Suspend(Sequence::Handle h, WaitKind kind, double seconds, std::function<bool()>&& cond);

}  // namespace detail

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    // Inlined into every coroutine: it is the most frequent wait by far.
    [[gnu::always_inline]] void await_suspend(Sequence::Handle h) const {
        detail::Task* t = h.promise().task;
        if (!t) return;  // a sequence that was never started; it just stays suspended
        t->leaf = h;
        if (t->cancelled) return;
        t->wait = detail::WaitKind::Frame;
        t->waitFrame = t->frameWaits->clock->frameCount();
        t->frameWaits->waiters.push_back({t->index, ++t->waitId});
    }
    void await_resume() const noexcept {}
};

// Waits a number of game seconds (scaled by the time scale; never ends while it is 0).
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { detail::Suspend(h, detail::WaitKind::GameTime, seconds); }
    void await_resume() const noexcept {}
};

// Waits a number of real (unscaled) seconds.
struct RealSeconds {
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { detail::Suspend(h, detail::WaitKind::RealTime, seconds); }
    void await_resume() const noexcept {}
};

// Calls `step(state)` once a frame, where the sequence's next-frame wait would resume it, until it
// returns false; then the sequence goes on right there, in the same frame. The same order as a loop
// of NextFrame waits, without a coroutine switch per frame (shots and walkers step every frame).
// `state` lives in the awaiting sequence; `step` must not wait.
struct EveryFrame {
    bool (*step)(void*);
    void* state;
    EveryFrame(bool (*fn)(void*), void* s) : step(fn), state(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        if (detail::Task* t = h.promise().task) {
            t->step = step;
            t->stepState = state;
        }
        detail::Suspend(h, detail::WaitKind::Frame, 0);
    }
    void await_resume() const noexcept {}
};

// Waits until a condition holds; tested once a frame, and at once when awaited.
struct Until {
    std::function<bool()> condition;
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) {
        detail::Suspend(h, detail::WaitKind::Condition, 0, std::move(condition));
    }
    void await_resume() const noexcept {}
};

}  // namespace platform
