#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/Ref.h"

namespace platform {

class Node;

// A list of listeners raised together (a button's click, a slider's value change). A listener may
// add or remove listeners while the event is being raised: one added then runs from the next raise,
// one removed is not called any more. A listener added with an owner node is skipped (and dropped)
// once that node is destroyed.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) { return Add(std::move(fn), Ref<Node>()); }
    int AddListener(Node* owner, Listener fn) { return Add(std::move(fn), Ref<Node>(owner)); }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        if (listeners_.empty()) return;  // the usual case for a gauge's value, set every frame
        std::erase_if(listeners_, [](const Entry& e) { return e.owned && !e.owner; });
        auto snapshot = listeners_;
        for (auto& e : snapshot) {
            if (e.owned && !e.owner) continue;
            // Removed by an earlier listener of this same raise: skip it.
            bool still = false;
            for (auto& l : listeners_)
                if (l.id == e.id) {
                    still = true;
                    break;
                }
            if (still && e.fn) e.fn(args...);
        }
    }

  private:
    struct Entry {
        int id;
        Listener fn;
        Ref<Node> owner;
        bool owned;
    };
    int Add(Listener fn, Ref<Node> owner) {
        int id = nextId_++;
        bool owned = static_cast<bool>(owner);
        listeners_.push_back({id, std::move(fn), std::move(owner), owned});
        return id;
    }
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace platform
