/*
 * Computes layout on demand by walking up the parents: ParentFrameOf and ChildFrame call each
 * other until a node without a grandparent ends the walk at the screen. Place turns anchors, size
 * and offset into a pivot position and a size, from which the local and screen rectangles follow.
 * No result is kept, so a moved ancestor counts at the next call, at the price of a new walk.
 */
#include "platform/widgets/Widget.h"

#include "platform/Engine.h"

namespace platform {

Rect LayoutFrame::ToScreen(const Rect& r) const {
    Vec2 a = ToScreen(Vec2{r.x, r.y});
    Vec2 b = ToScreen(Vec2{r.x + r.width, r.y + r.height});
    // A negative scale swaps the corners, so they are ordered to keep the width and height from
    // turning negative.
    float x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
    float y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

void Widget::SetStretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

void Widget::SetAnchor(Vec2 anchor, Vec2 size) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
}

LayoutFrame Widget::ParentFrameOf(const Node& n) {
    const Node* p = n.parent();
    if (!p || !p->parent()) {
        // Directly under an engine root (or detached): the screen.
        LayoutFrame screen;
        screen.rect = n.engine().screen().bounds();
        return screen;
    }
    if (auto* w = dynamic_cast<const Widget*>(p)) return w->ChildFrame();
    // A plain node is a point that carries its position and scale.
    LayoutFrame f = ParentFrameOf(*p);
    // The origin has to move before the scale changes, because ToScreen must still use the outer
    // scale for this node's position.
    f.origin = f.ToScreen(Vec2{p->localPosition.x, p->localPosition.y});
    f.scale = {f.scale.x * p->localScale.x, f.scale.y * p->localScale.y};
    f.rect = {0, 0, 0, 0};
    return f;
}

void Widget::Place(const LayoutFrame& parent, Vec2& pivotPos, Vec2& sz) const {
    const Rect& pr = parent.rect;
    float ax0 = pr.x + anchorMin.x * pr.width, ax1 = pr.x + anchorMax.x * pr.width;
    float ay0 = pr.y + anchorMin.y * pr.height, ay1 = pr.y + anchorMax.y * pr.height;
    sz = {ax1 - ax0 + sizeDelta.x, ay1 - ay0 + sizeDelta.y};
    // The pivot is placed between the anchors, before sizeDelta. In a parent from 0 to 200,
    // anchors 0.25 and 0.75 with sizeDelta 10 and pivot 0.5 give size 110 and the pivot at 100,
    // plus the offset.
    pivotPos = {ax0 + (ax1 - ax0) * pivot.x + localPosition.x, ay0 + (ay1 - ay0) * pivot.y + localPosition.y};
}

Vec2 Widget::size() const {
    Vec2 pos, sz;
    Place(ParentFrameOf(*this), pos, sz);
    return sz;
}

Rect Widget::rect() const {
    Vec2 sz = size();
    return {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
}

LayoutFrame Widget::ChildFrame() const {
    LayoutFrame parent = ParentFrameOf(*this);
    Vec2 pos, sz;
    Place(parent, pos, sz);
    LayoutFrame f;
    f.origin = parent.ToScreen(pos);
    f.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
    f.rect = {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
    return f;
}

Rect Widget::ScreenRect() const {
    LayoutFrame f = ChildFrame();
    return f.ToScreen(f.rect);
}

}  // namespace platform
