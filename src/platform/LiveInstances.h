#pragma once
#include <algorithm>
#include <vector>

namespace platform {

// The class-wide current instance of a node type that may briefly exist twice (a reload brings a
// second copy along, which removes itself): a node joins when it enters the live tree (a detached
// copy being looked at never does) and leaves when it goes; the current one is the earliest joined
// that is not destroyed.
template <class T>
class LiveInstances {
  public:
    static void Join(T* node) {
        auto& l = list_;
        if (std::find(l.begin(), l.end(), node) == l.end()) l.push_back(node);
    }
    static void Leave(T* node) { std::erase(list_, node); }
    static T* Current() {
        auto& l = list_;
        // Asked every frame by every moving object: the usual answer first, without a loop.
        if (!l.empty() && !l.front()->isDestroyed()) return l.front();
        for (T* n : l)
            if (!n->isDestroyed()) return n;
        return nullptr;
    }

  private:
    // A class member rather than a function's static: no first-use guard on every look-up.
    static inline std::vector<T*> list_;
};

}  // namespace platform
