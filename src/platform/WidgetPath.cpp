/*
 * Resolves slash-separated paths to nodes and sets off clicks on them. QueueTapOn only queues a
 * click at the node's screen centre, leaving the input routing to decide who gets it, while Press
 * calls the node's click handling directly. PressableWidgets walks the scene tree and lists
 * candidates for a press.
 */
#include "platform/WidgetPath.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Widget.h"

namespace platform {

// Leading slashes are dropped, so "/A/B" and "A/B" are the same path, and an empty or all-slash
// path gives null. When both roots hold the path, the scene's node wins.
Node* FindByPath(Engine& engine, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    if (Node* n = engine.sceneRoot().Find(path)) return n;
    return engine.persistentRoot().Find(path);
}

Vec2 ScreenCenterOf(const Node& node) {
    if (auto* w = dynamic_cast<const Widget*>(&node)) return w->ScreenCenter();
    // A plain node has no rectangle, so its local position is mapped to the screen through its
    // parent's frame.
    LayoutFrame f = Widget::ParentFrameOf(node);
    return f.ToScreen(Vec2{node.localPosition.x, node.localPosition.y});
}

bool IsShown(const Node& node) {
    return !node.isDestroyed() && node.activeInHierarchy() && CanvasGroup::EffectiveAlpha(node) > 0;
}

PressResult QueueTapOn(Engine& engine, std::string_view path) {
    Node* n = FindByPath(engine, path);
    if (!n) return PressResult::NotFound;
    if (!IsShown(*n)) return PressResult::Hidden;
    engine.input().QueueClick(ScreenCenterOf(*n));
    return PressResult::Pressed;
}

PressResult Press(Engine& engine, std::string_view path) {
    Node* n = FindByPath(engine, path);
    if (!n) return PressResult::NotFound;
    if (!n->activeInHierarchy()) return PressResult::Hidden;
    // Buttons are handled first because Button::Press reports whether the click was raised, which
    // OnPointerClick would not tell.
    if (auto* b = dynamic_cast<Button*>(n))
        return b->Press() ? PressResult::Pressed : PressResult::NotInteractable;
    if (auto* s = dynamic_cast<Selectable*>(n); s && !s->IsInteractable())
        return PressResult::NotInteractable;
    if (!n->ReceivesPointer()) return PressResult::NotPressable;
    PointerEvent e{PointerPhase::Click, ScreenCenterOf(*n), 0};
    // Equal press and release positions describe a tap that did not move.
    e.pressPosition = e.position;
    n->OnPointerClick(e);
    return PressResult::Pressed;
}

namespace {

void CollectPressable(Node& node, std::vector<PressableWidget>& out) {
    // Stopping here leaves out the whole subtree of a hidden node.
    if (!IsShown(node)) return;
    const auto* selectable = dynamic_cast<const Selectable*>(&node);
    // A switched-off selectable is still listed, flagged false; other nodes that receive the
    // pointer are flagged true.
    if (selectable || node.ReceivesPointer())
        out.push_back({&node, !selectable || selectable->IsInteractable()});
    for (Node* c : node.children()) CollectPressable(*c, out);
}

}  // namespace

std::vector<PressableWidget> PressableWidgets(Engine& engine) {
    std::vector<PressableWidget> out;
    for (Node* top : engine.sceneRoot().children()) CollectPressable(*top, out);
    return out;
}

const char* ToString(PressResult r) {
    switch (r) {
        case PressResult::Pressed:
            return "pressed";
        case PressResult::NotFound:
            return "not found";
        case PressResult::Hidden:
            return "hidden";
        case PressResult::NotInteractable:
            return "not interactable";
        case PressResult::NotPressable:
            return "not pressable";
    }
    return "?";
}

}  // namespace platform
