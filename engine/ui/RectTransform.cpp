/*
 * Derives an element's rectangle and screen placement from its anchors, pivot, position and size
 * delta. Nothing is cached: rect() and frame() climb the parents on each call, so a changed field
 * shows in the next query, and deep trees cost more. FrameUnder does the placement for one level,
 * and the screen-space queries and conversions all rest on it. The setters work backwards, solving
 * for sizeDelta and anchoredPosition from the wanted edges, size or screen point.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::Create(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 p, Vector2 pos, Vector2 size) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = p;
    anchoredPosition = pos;
    sizeDelta = size;
    return this;
}

RectTransform* RectTransform::Stretch(float left, float bottom, float right, float top) {
    // Anchors come first because the offset setters measure from them. Each setter leaves the
    // opposite corner in place, so the second doesn't disturb the first.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
    return this;
}

// Looks at the direct parent only. A plain object in between ends the chain, and the element below
// it is then treated as a root.
RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::ParentFrame(Rect& out) const {
    if (RectTransform* p = parentRect()) {
        out = p->rect();
        return;
    }
    out = {};
}

Rect RectTransform::rect() const {
    Vector2 s;
    const Canvas* c = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    RectTransform* p = parentRect();
    // Only a canvas without a parent rectangle takes the screen's size; a nested canvas is sized
    // by its anchors like any other element.
    if (c && !p) {
        s = c->canvasSize();  // a root canvas covers the screen
    } else {
        const Rect pr = p ? p->rect() : Rect{};
        // The anchors' share of the parent plus sizeDelta: in a parent 200 wide, anchors 0 to 1
        // and a delta of -20 give 180. With pivot 0.5 the rectangle then starts at x = -90.
        s = {pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
             pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::localScale() const { return transform().localScale().xy(); }
void RectTransform::SetLocalScale(Vector2 s) { transform().SetLocalScale({s.x, s.y, 1}); }

Vector2 RectTransform::offsetMin() const {
    Rect r = rect();
    Rect pr;
    ParentFrame(pr);
    // lower-left corner relative to the anchor-min point, in parent units
    Vector2 pivotPos = anchoredPosition;
    // The anchor reference point, measured from the parent's lower-left corner, as is the anchor
    // subtracted below, so the parent's own pivot plays no part. Parent 200 wide, anchors and
    // pivot 0.5, position 10, size 100: 100 + 10 - 50 = 60, less 100 gives -40.
    Vector2 ref{pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    Vector2 corner = ref + pivotPos + Vector2{r.x, r.y};
    return corner - Vector2{pr.width * anchorMin.x, pr.height * anchorMin.y};
}

Vector2 RectTransform::offsetMax() const {
    Rect r = rect();
    Rect pr;
    ParentFrame(pr);
    Vector2 ref{pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    // With the numbers used in offsetMin this gives 100 + 10 + 50 - 100 = 60. The two offsets
    // differ by sizeDelta, here 100.
    Vector2 corner = ref + anchoredPosition + Vector2{r.xMax(), r.yMax()};
    return corner - Vector2{pr.width * anchorMax.x, pr.height * anchorMax.y};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    // Moves the lower-left corner by d and holds the upper-right one. With pivot 0.5 and d = 10
    // the size shrinks by 10 and the pivot moves by 5, half of the change.
    sizeDelta = sizeDelta - d;
    anchoredPosition = anchoredPosition + Vector2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    // The mirror case: the size grows by d and the pivot moves by its own fraction of d, which
    // holds the lower-left corner.
    sizeDelta = sizeDelta + d;
    anchoredPosition = anchoredPosition + Vector2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Rect pr;
    ParentFrame(pr);
    // Solves the size formula of rect() for sizeDelta: 150 wanted in a parent 200 wide with
    // anchors 0 to 0.5 gives 50. The position is untouched, so the element grows or shrinks around
    // its pivot.
    if (axis == RectAxis::Horizontal) sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
    const bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
    const float anchor = fromEnd ? 1.f : 0.f;
    if (horizontal) {
        // With both anchors on one edge the span is zero, so sizeDelta is the size itself. Inset
        // 10, size 100 and pivot 0.5 put the pivot at 60 from the left edge, or at -60 from the
        // right. The other axis is left alone.
        anchorMin.x = anchorMax.x = anchor;
        sizeDelta.x = size;
        anchoredPosition.x = fromEnd ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = anchor;
        sizeDelta.y = size;
        anchoredPosition.y = fromEnd ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
    }
}

RectTransform::Frame RectTransform::FrameUnder(const Frame* parent, const Canvas* c) const {
    Frame f;
    // The same arithmetic as rect(), so a walked frame matches a computed one.
    Vector2 s;
    if (c && !parent) {
        s = c->canvasSize();
    } else {
        const Rect pr = parent ? parent->rect : Rect{};
        s = {pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
             pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    f.rect = {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    if (!parent) {
        if (c) {
            const float k = c->scaleFactor();
            // Puts the lower-left corner of a root canvas at screen (0, 0), whatever its pivot:
            // 800 units wide, pivot 0.5 and factor 2 give an offset of 800 pixels, and 800 - 400 *
            // 2 = 0. Its own anchored position and local scale are not used.
            f.offset = {-f.rect.x * k, -f.rect.y * k};
            f.scale = {k, k};
        } else {
            // Without a parent rectangle or a canvas, the anchored position is read directly as
            // screen pixels.
            f.offset = anchoredPosition;
            f.scale = localScale();
        }
        return f;
    }
    const Rect& pr = parent->rect;
    // Here the reference point is relative to the parent's pivot, hence pr.x and pr.y, because
    // parent->offset is that pivot's screen position.
    Vector2 ref{pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    ref += anchoredPosition;
    Vector2 ls = localScale();
    // The parent's scale applies to the offset, while the element's own scale acts only outward
    // from its pivot. Parent offset 400, scale 2 and ref -30 give 340.
    f.offset = {parent->offset.x + parent->scale.x * ref.x, parent->offset.y + parent->scale.y * ref.y};
    f.scale = {parent->scale.x * ls.x, parent->scale.y * ls.y};
    return f;
}

RectTransform::Frame RectTransform::frame() const {
    const Canvas* c = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    if (RectTransform* p = parentRect()) {
        const Frame pf = p->frame();
        return FrameUnder(&pf, c);
    }
    return FrameUnder(nullptr, c);
}

Rect RectTransform::Frame::worldRect() const {
    Vector2 a{offset.x + rect.x * scale.x, offset.y + rect.y * scale.y};
    Vector2 b{offset.x + rect.xMax() * scale.x, offset.y + rect.yMax() * scale.y};
    // A negative scale swaps the corners, so the smaller one is taken as origin and the size is
    // made positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

RectTransform::Placement RectTransform::World() const {
    const Frame f = frame();
    return {f.offset, f.scale};
}

Vector2 RectTransform::position() const { return World().offset; }

void RectTransform::SetPosition(Vector2 screen) {
    Placement w = World();
    Placement parent{w.offset, w.scale};
    if (RectTransform* p = parentRect()) parent = p->World();
    else {
        anchoredPosition += screen - w.offset;
        return;
    }
    // The anchored position is in parent units, so the distance in pixels is divided by the
    // parent's scale: 30 pixels at scale 2 are 15 units. An axis with scale 0 can't be moved on
    // screen and keeps its value.
    if (parent.scale.x != 0) anchoredPosition.x += (screen.x - w.offset.x) / parent.scale.x;
    if (parent.scale.y != 0) anchoredPosition.y += (screen.y - w.offset.y) / parent.scale.y;
}

Vector2 RectTransform::lossyScale() const { return World().scale; }

Rect RectTransform::worldRect() const { return frame().worldRect(); }

Vector2 RectTransform::LocalToWorld(Vector2 l) const {
    Placement w = World();
    return {w.offset.x + l.x * w.scale.x, w.offset.y + l.y * w.scale.y};
}

Vector2 RectTransform::WorldToLocal(Vector2 p) const {
    Placement w = World();
    // On an axis scaled to 0 every local value lands on the same pixel, so the pivot's coordinate,
    // 0, is returned instead of dividing by zero.
    return {w.scale.x != 0 ? (p.x - w.offset.x) / w.scale.x : 0.f,
            w.scale.y != 0 ? (p.y - w.offset.y) / w.scale.y : 0.f};
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

}  // namespace engine
