/*
 * Turns queued input into callbacks on nodes. Dispatch takes the whole queue and replays it in
 * order: pointer events are hit-tested against the visible tree and climb to a receiver, text and
 * keys go to the focused node, and the back key goes to the listeners. Down stores the press state
 * (pressed node, drag target, positions) that later Move and Up events read, so a press can span
 * many Dispatch calls. Callbacks may change the tree, so nodes are checked again just before most
 * calls.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"
#include "platform/VisibleTree.h"

namespace platform {

namespace {
// A null hit gives null, and a node without a parent is not returned even if it receives pointers.
Node* PointerReceiver(Node* hit) {
    // Up to (not including) the engine roots.
    for (Node* n = hit; n && n->parent(); n = n->parent())
        if (n->ReceivesPointer()) return n;
    return nullptr;
}

Node* DragReceiver(Node* hit) {
    for (Node* n = hit; n && n->parent(); n = n->parent())
        if (n->ReceivesDrag()) return n;
    return nullptr;
}

// Tested right before a callback, because the callback before it may have destroyed or deactivated
// the node.
bool Alive(Node* n) {
    return n && !n->isDestroyed() && n->activeInHierarchy();
}
}  // namespace

// Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove a
// newer listener.
int InputRouter::AddBackListener(BackListener l) {
    int id = nextId_++;
    backListeners_.push_back({id, std::move(l)});
    return id;
}

void InputRouter::RemoveBackListener(int id) {
    std::erase_if(backListeners_, [id](const Listener& l) { return l.id == id; });
}

void InputRouter::QueueDrag(Vec2 from, Vec2 to, int steps) {
    // With no Move between Down and Up a drag could not start, because only Move tests the
    // threshold.
    if (steps < 1) steps = 1;
    QueuePointer({PointerPhase::Down, from, 0});
    for (int i = 1; i <= steps; ++i) {
        // Starts at 1/steps and ends at exactly 1: four steps give 0.25, 0.5, 0.75 and 1, so the
        // last Move is already at the release point.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        QueuePointer({PointerPhase::Move, {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)}, 0});
    }
    QueuePointer({PointerPhase::Up, to, 0});
}

Node* InputRouter::HitTest(Node& sceneRoot, Node& persistentRoot, Vec2 p) const {
    // Hits are tested against what is shown, so bring shown transforms up to date as drawing does.
    SyncDisplayTree(persistentRoot);
    SyncDisplayTree(sceneRoot);
    auto visible = CollectVisible(persistentRoot, sceneRoot);
    // Backwards through the draw order, so the first node that passes is the topmost one.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        if (!it->blocksRaycasts || !it->node->raycastTarget) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->node->HitTest(p)) return it->node;
    }
    return nullptr;
}

Node* InputRouter::ReceiverAt(Node& sceneRoot, Node& persistentRoot, Vec2 p) const {
    return PointerReceiver(HitTest(sceneRoot, persistentRoot, p));
}

// The new focus is stored before the old node is told, so OnFocusLost already sees it in
// focused(), and clearing the focus again from there returns at once.
void InputRouter::SetFocus(Node* n) {
    if (focused_.get() == n) return;
    Node* old = focused_.get();
    focused_ = n;
    if (old) old->OnFocusLost();
}

void InputRouter::Hover(Node* receiver, const PointerEvent& e) {
    Node* old = hovered_.get();
    if (old == receiver) return;
    // Stored before the callbacks run; exit comes before enter, and the new node is checked after
    // the exit handler has run.
    hovered_ = receiver;
    if (Alive(old)) old->OnPointerExit(e);
    if (Alive(receiver)) receiver->OnPointerEnter(e);
}

void InputRouter::Down(Node& scene, Node& persistent, PointerEvent e) {
    Node* hit = HitTest(scene, persistent, e.position);
    Node* receiver = PointerReceiver(hit);
    e.pressPosition = e.position;
    Hover(receiver, e);
    // Done before OnPointerDown, so a node that takes the focus in that handler keeps it. A press
    // on empty space has a null receiver and clears the focus too.
    if (focused_ && focused_.get() != receiver) ClearFocus();
    down_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = e.position;
    pressed_ = receiver;
    // Searched from the same hit, apart from the receiver: a press on a button in a list can store
    // the button as pressed and the list as drag target.
    dragTarget_ = DragReceiver(hit);
    if (Alive(receiver)) receiver->OnPointerDown(e);
}

void InputRouter::Move(Node& scene, Node& persistent, PointerEvent e) {
    e.pressPosition = pressPosition_;
    e.delta = e.position - lastPosition_;
    lastPosition_ = e.position;
    if (down_) {
        if (!dragging_ && dragTarget_) {
            Vec2 d = e.position - pressPosition_;
            // Straight distance from the press point, limit included: with the default 10, an
            // offset of (6, 8) starts a drag and (6, 7), about 9.2, does not. The Move that starts
            // it also sends the first OnDrag below.
            if (std::sqrt(d.x * d.x + d.y * d.y) >= dragThreshold) {
                dragging_ = true;
                if (pressed_.get() != dragTarget_.get()) {
                    // The drag belongs to a container: the press is let go without a click.
                    if (Node* p = pressed_.get(); Alive(p)) p->OnPointerUp(e);
                    pressed_.reset();
                }
                if (Node* t = dragTarget_.get(); Alive(t)) t->OnBeginDrag(e);
            }
        }
        if (dragging_)
            if (Node* t = dragTarget_.get(); Alive(t)) t->OnDrag(e);
    }
    Hover(ReceiverAt(scene, persistent, e.position), e);
}

void InputRouter::Up(Node& scene, Node& persistent, PointerEvent e) {
    e.pressPosition = pressPosition_;
    e.delta = e.position - lastPosition_;
    Node* receiver = ReceiverAt(scene, persistent, e.position);
    Node* p = pressed_.get();
    // Cleared before the callbacks, so handlers find no press or drag in progress; the locals
    // carry what is still needed. The order is up, click, end of drag. A node that drags itself
    // stays pressed, so a release over it also clicks.
    pressed_.reset();
    bool wasDragging = dragging_;
    down_ = dragging_ = false;
    if (Alive(p)) {
        p->OnPointerUp(e);
        // A click belongs to the node pressed, when the release is still over it.
        if (p == receiver && Alive(p)) {
            PointerEvent click = e;
            click.phase = PointerPhase::Click;
            p->OnPointerClick(click);
        }
    }
    if (wasDragging)
        if (Node* t = dragTarget_.get(); Alive(t)) t->OnEndDrag(e);
    dragTarget_.reset();
    // Hit-tested again, since the handlers above may have changed what lies under the pointer.
    if (e.isMouse)
        Hover(ReceiverAt(scene, persistent, e.position), e);
    else
        Hover(nullptr, e);
}

void InputRouter::Back() {
    backKeyDown_ = true;
    // Walk a copy: listeners add and remove listeners. One that a newer listener removed during this
    // press is skipped, since its owner is going away (a window closed by the one above it).
    auto listeners = backListeners_;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        const int id = it->id;
        const bool stillListening = std::any_of(backListeners_.begin(), backListeners_.end(),
                                                [id](const Listener& l) { return l.id == id; });
        // With A, B and C added in that order, C is asked first; if it removes B and returns
        // false, A is next. Listeners added during the walk wait for the next press.
        if (stillListening && it->fn && it->fn()) break;
    }
}

void InputRouter::Dispatch(Node& sceneRoot, Node& persistentRoot) {
    backKeyDown_ = false;
    // Taken out first, so events queued by a handler wait for the next Dispatch and do not disturb
    // this loop.
    auto events = std::move(queue_);
    queue_.clear();
    for (auto& q : events) {
        switch (q.kind) {
            case Kind::Pointer: {
                PointerEvent e = q.pointer;
                switch (e.phase) {
                    case PointerPhase::Down:
                        Down(sceneRoot, persistentRoot, e);
                        break;
                    case PointerPhase::Move:
                        Move(sceneRoot, persistentRoot, e);
                        break;
                    case PointerPhase::Up:
                        Up(sceneRoot, persistentRoot, e);
                        break;
                    case PointerPhase::Click:
                        // A whole tap at one point.
                        e.phase = PointerPhase::Down;
                        // Down and Up each hit-test, so if the press handler covers or removes the
                        // node, no click follows.
                        Down(sceneRoot, persistentRoot, e);
                        e.phase = PointerPhase::Up;
                        Up(sceneRoot, persistentRoot, e);
                        break;
                }
                break;
            }
            case Kind::Text:
                // The focus is looked up for each event, so a key that moves it redirects the text
                // queued behind it.
                if (Node* f = focused_.get(); Alive(f)) f->OnTextInput(q.text);
                break;
            case Kind::Key:
                if (Node* f = focused_.get(); Alive(f)) f->OnKeyDown(q.key);
                break;
            case Kind::Back:
                Back();
                break;
        }
    }
}

}  // namespace platform
