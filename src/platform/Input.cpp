#include "platform/Input.h"

#include <algorithm>

#include "platform/Node.h"

namespace platform {

namespace {
struct Hit {
    Node* node = nullptr;
    int layer = 0;
    int order = 0;
    uint64_t seq = 0;
};

void Walk(Node* n, Vec2 p, Hit& best, uint64_t& seq) {
    if (n->isDestroyed() || !n->activeInHierarchy()) return;
    ++seq;
    if (n->raycastTarget && n->HitTest(p)) {
        bool above = !best.node || n->drawLayer > best.layer ||
                     (n->drawLayer == best.layer &&
                      (n->drawOrder > best.order || (n->drawOrder == best.order && seq > best.seq)));
        if (above) best = {n, n->drawLayer, n->drawOrder, seq};
    }
    for (Node* c : n->children()) Walk(c, p, best, seq);
}
}  // namespace

int InputRouter::AddBackListener(BackListener l) {
    int id = nextId_++;
    backListeners_.push_back({id, std::move(l)});
    return id;
}

void InputRouter::RemoveBackListener(int id) {
    std::erase_if(backListeners_, [id](const Listener& l) { return l.id == id; });
}

Node* InputRouter::HitTest(Node& sceneRoot, Node& persistentRoot, Vec2 p) const {
    Hit best;
    uint64_t seq = 0;
    Walk(&persistentRoot, p, best, seq);
    Walk(&sceneRoot, p, best, seq);
    return best.node;
}

void InputRouter::Dispatch(Node& sceneRoot, Node& persistentRoot) {
    auto events = std::move(pointer_);
    pointer_.clear();
    for (auto& e : events) {
        Node* target = HitTest(sceneRoot, persistentRoot, e.position);
        switch (e.phase) {
            case PointerPhase::Down:
                pressed_ = target;
                if (target) target->OnPointerDown(e);
                break;
            case PointerPhase::Up:
                if (Node* p = pressed_.get()) p->OnPointerUp(e);
                break;
            case PointerPhase::Click:
                // A click belongs to the node pressed, when the release is still over it.
                if (target && target == pressed_.get()) target->OnPointerClick(e);
                pressed_.reset();
                break;
        }
    }
    while (backKeys_ > 0) {
        --backKeys_;
        auto listeners = backListeners_;
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
            if (it->fn && it->fn()) break;
    }
}

}  // namespace platform
