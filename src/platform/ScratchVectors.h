#pragma once
#include <utility>
#include <vector>

namespace platform {

// Spare vectors for the engine's short-lived lists (activity changes, creation order, a frame's
// starts and destructions). Building those lists once per node change used to allocate on every
// call; a lease hands out a cleared vector that keeps its capacity and gives it back on scope exit.
// Leases nest (hooks run while a list is in use), each taking its own vector.
template <class T>
class ScratchVectors {
  public:
    class Lease {
      public:
        explicit Lease(ScratchVectors& owner) : owner_(owner), v_(owner.Take()) {}
        ~Lease() { owner_.Give(std::move(v_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return v_; }
        std::vector<T>* operator->() { return &v_; }

      private:
        ScratchVectors& owner_;
        std::vector<T> v_;
    };

    std::vector<T> Take() {
        if (spare_.empty()) return {};
        std::vector<T> v = std::move(spare_.back());
        spare_.pop_back();
        return v;
    }
    void Give(std::vector<T>&& v) {
        v.clear();  // what the list held (refs) lets go now, as a local would have
        if (v.capacity() != 0) spare_.push_back(std::move(v));
    }

  private:
    std::vector<std::vector<T>> spare_;
};

}  // namespace platform
