#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/FramePool.h"

namespace platform {

class Node;

namespace detail {
// Shared between a node and every ref to it. The node clears `node` the moment it is destroyed;
// the block itself lives until the last ref lets go. Single-threaded, so the count is plain.
struct NodeLife {
    Node* node = nullptr;
    uint32_t refs = 0;
    static void Retain(NodeLife* l) {
        if (l) ++l->refs;
    }
    static void Release(NodeLife* l) {
        if (l && --l->refs == 0) delete l;
    }
    // One per node ever made; recycled like coroutine frames.
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }
};
NodeLife* LifeOf(const Node* n);
}  // namespace detail

// Non-owning handle to a node that reads as empty once the node is destroyed (in the same frame).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* node) : life_(node ? detail::LifeOf(node) : nullptr) { detail::NodeLife::Retain(life_); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    Ref(const Ref& o) : life_(o.life_) { detail::NodeLife::Retain(life_); }
    Ref(Ref&& o) noexcept : life_(o.life_) { o.life_ = nullptr; }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            detail::NodeLife::Retain(o.life_);
            detail::NodeLife::Release(life_);
            life_ = o.life_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            detail::NodeLife::Release(life_);
            life_ = o.life_;
            o.life_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* node) { return *this = Ref(node); }
    ~Ref() { detail::NodeLife::Release(life_); }

    T* get() const { return life_ && life_->node ? static_cast<T*>(life_->node) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    // An absent node equals a destroyed one.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    detail::NodeLife* life_ = nullptr;
};

// Downcast of a ref; empty when the node is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace platform
