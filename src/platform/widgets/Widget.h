#pragma once
#include "platform/Math.h"
#include "platform/Node.h"

namespace platform {

// Where a node's children are laid out: a point p of the frame lies at origin + p * scale on the
// screen, and `rect` is the rectangle children anchor to, in frame coordinates.
struct LayoutFrame {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Rect rect;

    Vec2 ToScreen(Vec2 p) const { return {origin.x + p.x * scale.x, origin.y + p.y * scale.y}; }
    Vec2 FromScreen(Vec2 p) const {
        return {scale.x != 0 ? (p.x - origin.x) / scale.x : 0, scale.y != 0 ? (p.y - origin.y) / scale.y : 0};
    }
    Rect ToScreen(const Rect& r) const;
};

// A node laid out on the screen like a rectangle in its parent's rectangle.
//
// The anchors are fractions of the parent rectangle; with both anchors equal the widget has the
// fixed size `sizeDelta`, otherwise it stretches between them and `sizeDelta` is added to the
// stretched size. `localPosition` (x, y) moves the pivot away from its anchored place, and
// `localScale` scales the widget and its children around the pivot. Rotation is drawn but not used
// for hit tests.
//
// The parent rectangle: a widget parent's own rectangle; the screen for a node directly under one of
// the engine's roots; a point for a plain node (like a unit on the map), so widgets under a unit
// sit at the unit and move with it. Give screen layouts widget containers (Widget, Canvas), not
// plain nodes, when children should stretch.
class Widget : public Node {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    // Children are drawn and hit only inside this widget's rectangle (a scroll view's viewport).
    bool clipChildren = false;

    Vec2 anchoredPosition() const { return {localPosition.x, localPosition.y}; }
    void SetAnchoredPosition(Vec2 p) {
        localPosition.x = p.x;
        localPosition.y = p.y;
    }
    // Fills the parent rectangle (anchors 0..1, no size change, no offset).
    void SetStretch();
    // Fixed size at one anchor point.
    void SetAnchor(Vec2 anchor, Vec2 size);

    // Size in the parent's units (before this widget's own scale).
    Vec2 size() const;
    // This widget's rectangle in its own frame (the pivot at 0, 0).
    Rect rect() const;
    // The rectangle on the screen, in pixels.
    Rect ScreenRect() const;
    Vec2 ScreenCenter() const { return ScreenRect().center(); }

    // The frame this widget's children are laid out in.
    virtual LayoutFrame ChildFrame() const;
    // The frame `n` is laid out in (see the class comment).
    static LayoutFrame ParentFrameOf(const Node& n);

    bool HitTest(Vec2 screenPoint) const override { return ScreenRect().Contains(screenPoint); }

  protected:
    // Place of the pivot and the size, in the parent frame.
    void Place(const LayoutFrame& parent, Vec2& pivotPos, Vec2& size) const;
};

}  // namespace platform
