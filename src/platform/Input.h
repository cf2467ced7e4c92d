#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Node;

enum class PointerPhase { Down, Up, Click, Move };

struct PointerEvent {
    PointerEvent() = default;
    PointerEvent(PointerPhase ph, Vec2 p, int id = 0) : phase(ph), position(p), pointerId(id) {}

    PointerPhase phase = PointerPhase::Click;
    Vec2 position;  // screen point, origin lower left
    int pointerId = 0;
    Vec2 delta;            // movement since the last event of this press (drags)
    Vec2 pressPosition;    // where the press began
    bool isMouse = false;  // a mouse keeps hovering after the button is released; a finger does not
};

// Key codes for the focused node's OnKeyDown.
namespace keys {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Delete = 127;
}  // namespace keys

// Queues input from a backend (or a test, or a script) and routes it once a frame, in the order it
// came.
//
// Pointer: the event hits the topmost node under the point that is a raycast target (the one drawn
// last, see VisibleTree.h; nodes under a canvas group that does not block raycasts, or outside a
// clipping parent, are not hit) and goes to the nearest node from there upwards that
// ReceivesPointer(). Down presses that node; Up releases it, and when the release is over the same
// node it is a click (OnPointerClick). Moving a pressed pointer beyond dragThreshold starts a drag on
// the nearest node that ReceivesDrag(); when that is not the pressed node, the press is let go (a
// button inside a scroll view does not click after the list was dragged). Enter and exit follow the
// node under the pointer.
//
// Keyboard: text and keys go to the focused node. A press elsewhere takes the focus away.
// Back key: the listeners, newest first, until one takes it; backKeyDown() tells polling code that
// it went down this frame.
class InputRouter {
  public:
    void QueuePointer(PointerEvent e) { queue_.push_back({Kind::Pointer, e, {}, 0}); }
    // A tap at `p`: down and up at the same point.
    void QueueClick(Vec2 p) { QueuePointer({PointerPhase::Click, p, 0}); }
    // A drag from `from` to `to` in `steps` moves, then the release.
    void QueueDrag(Vec2 from, Vec2 to, int steps = 4);
    void QueueMove(Vec2 p, bool isMouse = true) {
        PointerEvent e{PointerPhase::Move, p, 0};
        e.isMouse = isMouse;
        QueuePointer(e);
    }
    void QueueText(std::string utf8) { queue_.push_back({Kind::Text, {}, std::move(utf8), 0}); }
    void QueueKey(int key) { queue_.push_back({Kind::Key, {}, {}, key}); }
    void QueueBackKey() { queue_.push_back({Kind::Back, {}, {}, 0}); }

    // A listener returns true when it handled the back key.
    using BackListener = std::function<bool()>;
    int AddBackListener(BackListener l);
    void RemoveBackListener(int id);
    // The back key went down in the frame being run.
    bool backKeyDown() const { return backKeyDown_; }

    // The node the pointer would hit at `p` (before passing the event upwards), or null.
    Node* HitTest(Node& sceneRoot, Node& persistentRoot, Vec2 p) const;
    // The node that would take a pointer event at `p`, or null.
    Node* ReceiverAt(Node& sceneRoot, Node& persistentRoot, Vec2 p) const;
    void Dispatch(Node& sceneRoot, Node& persistentRoot);

    void SetFocus(Node* n);
    void ClearFocus() { SetFocus(nullptr); }
    Node* focused() const { return focused_.get(); }
    Node* pressed() const { return pressed_.get(); }
    Node* hovered() const { return hovered_.get(); }
    bool isDragging() const { return dragging_; }

    // Pixels a press must move before it becomes a drag.
    float dragThreshold = 10;

    size_t pendingCount() const { return queue_.size(); }

  private:
    enum class Kind { Pointer, Text, Key, Back };
    struct Queued {
        Kind kind;
        PointerEvent pointer;
        std::string text;
        int key;
    };
    void Down(Node& scene, Node& persistent, PointerEvent e);
    void Up(Node& scene, Node& persistent, PointerEvent e);
    void Move(Node& scene, Node& persistent, PointerEvent e);
    void Hover(Node* receiver, const PointerEvent& e);
    void Back();

    std::vector<Queued> queue_;
    struct Listener {
        int id;
        BackListener fn;
    };
    std::vector<Listener> backListeners_;
    int nextId_ = 1;
    bool backKeyDown_ = false;
    Ref<Node> pressed_;
    Ref<Node> hovered_;
    Ref<Node> focused_;
    Ref<Node> dragTarget_;
    bool down_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
};

}  // namespace platform
