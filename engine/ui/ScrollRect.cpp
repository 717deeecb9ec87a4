/*
 * Moves a content rectangle inside a viewport by changing its anchored position. Drag events place
 * the content directly, while Step runs the spring, glide and clamping after release, measures
 * velocity during a drag and reports movement. Both rely on UpdateBounds, which puts view and
 * content into the same viewport-local units, and on CalculateOffset, which says how far the
 * content must move to cover the view again. The bounds are cached, so they have to be refreshed
 * before an offset is computed.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Gives the visible part of an overpull, keeping its sign. It grows ever more slowly and stays
// below viewSize: a pull of 100 in a view of 200 gives (1 - 1/1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// Critically damped spring towards target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the smooth time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for long frames.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The step has passed the target, so it lands exactly there and stops instead of oscillating.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    viewBounds_ = view->rect();
    // Content corners in viewport-local units.
    Rect cr = c->rect();
    Vector2 a = view->WorldToLocal(c->LocalToWorld({cr.x, cr.y}));
    Vector2 b = view->WorldToLocal(c->LocalToWorld({cr.xMax(), cr.yMax()}));
    // Minimum and absolute difference keep the size positive when a negative scale swaps the
    // corners.
    Rect bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    // Content smaller than the view behaves as if it filled it, around its pivot.
    const float ex = viewBounds_.width - bounds.width, ey = viewBounds_.height - bounds.height;
    // With a view 300 wide, content 100 wide and pivot 0.5, the left edge moves out by 100 and the
    // width becomes 300. Content therefore never counts as smaller than the view, and the two edge
    // tests in CalculateOffset cannot both apply.
    if (ex > 0) {
        bounds.x -= ex * c->pivot.x;
        bounds.width = viewBounds_.width;
    }
    if (ey > 0) {
        bounds.y -= ey * c->pivot.y;
        bounds.height = viewBounds_.height;
    }
    contentBounds_ = bounds;
}

// Returns the correction needed after the content moves by delta. For a view 0..100 and content
// 0..300, a delta of 20 leaves a gap of 20 on the left, so the offset is -20. Zero means the view
// stays covered, or that the axis is switched off.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == ScrollMovementType::Unrestricted) return offset;
    const float minX = contentBounds_.x + delta.x, maxX = contentBounds_.xMax() + delta.x;
    const float minY = contentBounds_.y + delta.y, maxY = contentBounds_.yMax() + delta.y;
    if (horizontal) {
        if (minX > viewBounds_.x) offset.x = viewBounds_.x - minX;
        else if (maxX < viewBounds_.xMax()) offset.x = viewBounds_.xMax() - maxX;
    }
    if (vertical) {
        if (minY > viewBounds_.y) offset.y = viewBounds_.y - minY;
        else if (maxY < viewBounds_.yMax()) offset.y = viewBounds_.yMax() - maxY;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A switched-off axis keeps its present coordinate, whatever the caller computed.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    UpdateBounds();
}

// Pressing stops a running glide even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!isActiveAndEnabled() || !view || !content) return;
    UpdateBounds();
    // From where the pointer went down, so the content stays under the finger.
    pointerStartLocal_ = view->WorldToLocal(e.pressPosition);
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!dragging_ || !isActiveAndEnabled() || !view || !content) return;
    UpdateBounds();
    // Content units per viewport unit (the content may be scaled).
    const Vector2 local = view->WorldToLocal(e.position);
    // Measured from the drag's start rather than from the last event, so rubber-band resistance
    // does not accumulate between events.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    // The full correction puts the content back at the edge, then Elastic gives part of the
    // overpull back. With offset -100 and a view of 200, subtracting about -43 leaves the content
    // 43 past the edge.
    position += offset;
    if (movementType == ScrollMovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // After enabling again, the first step only records the position, so a move made meanwhile
    // raises no event and adds no velocity.
    havePrev_ = false;
}

void ScrollRect::LateUpdate() { Step(Time::unscaledDeltaTime()); }

// Release motion runs first, then velocity sampling, then the change event. Sampling needs
// prevPosition_ from the step before, so it must come before that field is updated.
void ScrollRect::Step(float dt) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        Vector2 position = c->anchoredPosition;
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&velocity_.x, &velocity_.y};
        const float off[2] = {offset.x, offset.y};
        for (int axis = 0; axis < 2; ++axis) {
            // Outside the edge the spring replaces inertia and starts from the current velocity,
            // so a fling runs past the edge and returns smoothly.
            if (movementType == ScrollMovementType::Elastic && off[axis] != 0) {
                float speed = *vel[axis];
                *pos[axis] = SmoothDamp(*pos[axis], *pos[axis] + off[axis], speed, elasticity, dt);
                // Cutting off speeds below 1 unit per second lets the motion come to rest.
                if (std::fabs(speed) < 1) speed = 0;
                *vel[axis] = speed;
            } else if (inertia) {
                *vel[axis] *= std::pow(decelerationRate, dt);
                // The power makes the decay independent of frame rate: at rate 0.135, a speed of
                // 1000 is about 367 after half a second, in one step or many.
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
                *pos[axis] += *vel[axis] * dt;
            } else {
                *vel[axis] = 0;
            }
        }
        if (movementType == ScrollMovementType::Clamped) {
            Vector2 o = CalculateOffset(position - c->anchoredPosition);
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        Vector2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
        // Blending smooths out jitter between frames: at 0.02 s the new sample weighs 0.2, and
        // from 0.1 s it replaces the old velocity entirely.
        const float k = std::min(1.f, dt * 10);
        velocity_ = velocity_ + (newVelocity - velocity_) * k;
    }
    if (!havePrev_ || c->anchoredPosition != prevPosition_) {
        if (havePrev_) onValueChanged.Invoke(normalizedPosition());
        prevPosition_ = c->anchoredPosition;
        havePrev_ = true;
    }
}

Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        // Content that fits has no hidden length to divide by, so the result is just one end or
        // the other.
        if (contentSize <= viewSize + 0.001f) return viewMin > contentMin ? 1.f : 0.f;
        // For a view 0..100 and content -50..250, this is 50 / 200 = 0.25.
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {axis(viewBounds_.x, viewBounds_.width, contentBounds_.x, contentBounds_.width),
            axis(viewBounds_.y, viewBounds_.height, contentBounds_.y, contentBounds_.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float hidden = contentBounds_.width - viewBounds_.width;
    // Inverse of normalizedPosition: with 200 hidden and view minimum 0, v = 0.25 puts the content
    // minimum at -50.
    const float target = viewBounds_.x - v * hidden;  // wanted content min
    Vector2 p = c->anchoredPosition;
    p.x += target - contentBounds_.x;
    // SetContentAnchoredPosition would discard x on a switched-off axis, so the flag is raised for
    // this call and then restored. The change event follows in the next Step.
    const bool keep = horizontal;
    horizontal = true;
    SetContentAnchoredPosition(p);
    horizontal = keep;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float hidden = contentBounds_.height - viewBounds_.height;
    const float target = viewBounds_.y - v * hidden;
    Vector2 p = c->anchoredPosition;
    p.y += target - contentBounds_.y;
    // The vertical flag is raised for the call for the same reason as in the horizontal setter.
    const bool keep = vertical;
    vertical = true;
    SetContentAnchoredPosition(p);
    vertical = keep;
}

}  // namespace engine
