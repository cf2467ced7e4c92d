#pragma once
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Node;

enum class PointerPhase { Down, Up, Click };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Click;
    Vec2 position;  // screen point, origin lower left
    int pointerId = 0;
};

// Queues input from a backend (or a test, or a script) and routes it, once a frame, to the topmost
// node under the point that accepts pointer events: the one drawn last (highest layer, then order,
// then later in the tree). The back key goes to the listeners, newest first, until one takes it.
class InputRouter {
  public:
    void QueuePointer(PointerEvent e) { pointer_.push_back(e); }
    void QueueClick(Vec2 p) {
        QueuePointer({PointerPhase::Down, p, 0});
        QueuePointer({PointerPhase::Up, p, 0});
        QueuePointer({PointerPhase::Click, p, 0});
    }
    void QueueBackKey() { ++backKeys_; }

    // A listener returns true when it handled the back key.
    using BackListener = std::function<bool()>;
    int AddBackListener(BackListener l);
    void RemoveBackListener(int id);

    // The node that would receive a pointer event at `p`.
    Node* HitTest(Node& sceneRoot, Node& persistentRoot, Vec2 p) const;
    void Dispatch(Node& sceneRoot, Node& persistentRoot);

    size_t pendingCount() const { return pointer_.size() + static_cast<size_t>(backKeys_); }

  private:
    std::vector<PointerEvent> pointer_;
    int backKeys_ = 0;
    struct Listener {
        int id;
        BackListener fn;
    };
    std::vector<Listener> backListeners_;
    int nextId_ = 1;
    Ref<Node> pressed_;
};

}  // namespace platform
