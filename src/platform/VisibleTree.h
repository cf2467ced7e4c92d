#pragma once
#include <vector>

#include "platform/Math.h"

namespace platform {

class Node;

// One node of the visible tree, with what its ancestors leave of it.
struct VisibleNode {
    Node* node = nullptr;
    int layer = 0;               // effective draw layer
    float alpha = 1;             // product of the canvas groups' alphas
    bool interactable = true;    // every canvas group above allows interaction
    bool blocksRaycasts = true;  // every canvas group above lets the pointer hit
    bool clipped = false;        // drawn and hit only inside `clip`
    Rect clip;
};

// The active nodes under the two roots (persistent root first) in the order they are drawn; the
// pointer hits the last one drawn. The order:
//   - a node's effective layer is the highest drawLayer on its way down from the root, so a child is
//     never drawn below its parent's layer; lower layers are drawn first;
//   - within a layer, depth first, a node before its children, and siblings by drawOrder, then by
//     their place among the siblings.
// Destroyed and inactive nodes and their subtrees are left out.
std::vector<VisibleNode> CollectVisible(Node& persistentRoot, Node& sceneRoot);

}  // namespace platform
