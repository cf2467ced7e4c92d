/*
 * Passes control between nested coroutines and hands their waits to the scheduler. Awaiting a
 * child gives it the parent's task and makes it the leaf; its end makes the parent the leaf again.
 * The scheduler can so resume the innermost coroutine directly.
 */
#include "platform/Sequence.h"

#include <algorithm>

#include "platform/Scheduler.h"

namespace platform {

coro::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // After a cancel the parent stays suspended and control returns to Scheduler::Resume, which
    // finishes the task and destroys the frames.
    if (p.continuation && !(p.task && p.task->cancelled)) {
        if (p.task) p.task->leaf = p.continuation;
        return p.continuation;
    }
    return coro::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    if (task) {
        // Keeps the final suspend from resuming the parent, so a throw in a child ends the whole
        // sequence.
        task->cancelled = true;
        task->scheduler->OnTaskException(std::current_exception());
    } else {
        throw;
    }
}

coro::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    detail::Task* task = parent.promise().task;
    if (task && task->cancelled) return coro::noop_coroutine();
    auto& child = handle_.promise();
    child.task = task;
    child.continuation = parent;
    if (task) task->leaf = handle_;
    return handle_;
}

namespace detail {
void WaitList::Grow() {
    size_t capacity = capacity_ < 64 ? 64 : capacity_ * 2;
    auto* data = new WaitRef[capacity];
    std::copy(data_, data_ + size_, data);
    delete[] data_;
    data_ = data;
    capacity_ = capacity;
}

void Suspend(Sequence::Handle h, WaitKind kind, double seconds) {
    Task* t = h.promise().task;
    if (!t) return;  // a sequence that was never started; it just stays suspended
    t->leaf = h;
    t->scheduler->SuspendTask(t, kind, seconds);
}

void Suspend(Sequence::Handle h, WaitKind kind, double seconds, std::function<bool()>&& cond) {
    Task* t = h.promise().task;
    if (!t) return;
    t->leaf = h;
    t->scheduler->SuspendTask(t, kind, seconds, std::move(cond));
}
}  // namespace detail

}  // namespace platform
