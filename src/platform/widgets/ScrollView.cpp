/*
 * Scrolls by rewriting the content's anchored position. Range works out the offsets that show each
 * end, and reading, setting and dragging all go through it, so a resized content or viewport
 * counts at the next call. Setting and scrolling compare the normalised position before and after,
 * and raise onValueChanged only when it differs.
 */
#include "platform/widgets/ScrollView.h"

#include "platform/Input.h"

namespace platform {

bool ScrollView::Range(Vec2& atMin, Vec2& atMax, Vec2& frameScale) const {
    const Widget* c = content.get();
    if (!c) return false;
    LayoutFrame pf = ParentFrameOf(*c);
    frameScale = pf.scale;
    if (pf.scale.x == 0 || pf.scale.y == 0) return false;
    // Content and viewport rectangles in the content's parent frame, the content without its offset.
    Rect cs = c->ScreenRect();
    Rect vs = view()->ScreenRect();
    Vec2 off = c->anchoredPosition();
    // Taking off the current offset gives the place the content would have at offset 0, so the
    // limits do not depend on how far it is already scrolled.
    float cx0 = (cs.x - pf.origin.x) / pf.scale.x - off.x, cx1 = cx0 + cs.width / pf.scale.x;
    float cy0 = (cs.y - pf.origin.y) / pf.scale.y - off.y, cy1 = cy0 + cs.height / pf.scale.y;
    float vx0 = (vs.x - pf.origin.x) / pf.scale.x, vx1 = vx0 + vs.width / pf.scale.x;
    float vy0 = (vs.y - pf.origin.y) / pf.scale.y, vy1 = vy0 + vs.height / pf.scale.y;
    // x: 0 = left edges meet, 1 = right edges; y: 0 = bottom edges, 1 = top edges.
    atMin = {vx0 - cx0, vy0 - cy0};
    // With the content from 0 to 300 in y and the viewport from 0 to 100, atMin.y is 0 and atMax.y
    // is -200: the content moves down to show its top.
    atMax = {vx1 - cx1, vy1 - cy1};
    // Content that fits: left and top aligned whatever the position.
    if (cx1 - cx0 <= vx1 - vx0) atMax.x = atMin.x;
    if (cy1 - cy0 <= vy1 - vy0) atMin.y = atMax.y;
    return true;
}

Vec2 ScrollView::normalizedPosition() const {
    Vec2 lo, hi, scale;
    if (!Range(lo, hi, scale)) return {0, 0};
    Vec2 off = content->anchoredPosition();
    Vec2 n{0, 1};
    // Moving the content left shows its right end: atMax.x < atMin.x.
    if (hi.x != lo.x) n.x = Clamp01((off.x - lo.x) / (hi.x - lo.x));
    if (hi.y != lo.y) n.y = Clamp01((off.y - lo.y) / (hi.y - lo.y));
    return n;
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    Vec2 lo, hi, scale;
    if (!Range(lo, hi, scale)) return;
    Vec2 before = normalizedPosition();
    Vec2 off = content->anchoredPosition();
    // An axis that may not scroll is still written when its two ends coincide, which pins fitting
    // content to its aligned edge.
    if (horizontal || hi.x == lo.x) off.x = Lerp(lo.x, hi.x, Clamp01(p.x));
    if (vertical || hi.y == lo.y) off.y = Lerp(lo.y, hi.y, Clamp01(p.y));
    content->SetAnchoredPosition(off);
    Vec2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollView::ScrollBy(Vec2 d) {
    Vec2 lo, hi, scale;
    if (!Range(lo, hi, scale)) return;
    Vec2 before = normalizedPosition();
    Vec2 off = content->anchoredPosition();
    // For content larger than the viewport the offset for 1 is below the one for 0, so the bounds
    // are ordered before clamping.
    auto clampTo = [](float v, float a, float b) {
        float mn = a < b ? a : b, mx = a < b ? b : a;
        return v < mn ? mn : (v > mx ? mx : v);
    };
    if (horizontal) off.x = clampTo(off.x + d.x / scale.x, lo.x, hi.x);
    if (vertical) off.y = clampTo(off.y + d.y / scale.y, lo.y, hi.y);
    content->SetAnchoredPosition(off);
    Vec2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollView::OnCreated() {
    if (Widget* v = viewport.get()) v->clipChildren = true;
}

void ScrollView::OnStart() {
    SetNormalizedPosition(startPosition);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    ScrollBy(e.delta);
}

}  // namespace platform
