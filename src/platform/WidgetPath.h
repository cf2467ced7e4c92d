#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

class Engine;
class Node;

// Finding and pressing widgets by their path, the way scripts and tests drive the screens:
// "UIRoot/TowerMenu/LevelUpButton" names children by name from the scene root (then, when not
// found there, from the persistent root). Destroyed nodes are never found.
Node* FindByPath(Engine& engine, std::string_view path);
template <class T>
T* FindByPath(Engine& engine, std::string_view path) {
    return dynamic_cast<T*>(FindByPath(engine, path));
}

// The centre of a node on the screen: a widget's rectangle centre, or a plain node's position.
Vec2 ScreenCenterOf(const Node& node);

// Active, not destroyed, and not fully faded out by the canvas groups above.
bool IsShown(const Node& node);

enum class PressResult { Pressed, NotFound, Hidden, NotInteractable, NotPressable };

// Queues a tap at the centre of the node at `path`, to be routed with the next frame's input like a
// finger's: it reaches whatever is on top there. NotFound / Hidden when there is nothing to tap.
PressResult QueueTapOn(Engine& engine, std::string_view path);
// Presses the node at `path` at once, the way a tap would end on it: a button's click (when it can
// be used), or the node's own click handling.
PressResult Press(Engine& engine, std::string_view path);
const char* ToString(PressResult r);

// Everything shown in the scene that Press would act on (buttons, other usable controls, nodes that
// take taps), in tree order. `interactable` is false for a control that is shown but switched off.
struct PressableWidget {
    Node* node;
    bool interactable;
};
std::vector<PressableWidget> PressableWidgets(Engine& engine);

}  // namespace platform
