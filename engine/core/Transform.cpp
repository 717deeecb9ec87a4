/*
 * Converts points between a transform's local space and the world by walking the parent chain, and
 * keeps the derived world values behind two flags. Setters end in Changed(), which marks this
 * transform and those below it stale; the next world read runs Refresh. Setting a world position
 * or angle stores only local values.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Local -> parent space of one transform: scale, rotate, translate.
Vector3 Apply(Vector3 p, Vector3 pos, float rotDeg, Vector3 scale) {
    float sx = p.x * scale.x, sy = p.y * scale.y;
    if (rotDeg != 0) {
        float r = rotDeg * math::kDeg2Rad, c = std::cos(r), s = std::sin(r);
        float x = sx * c - sy * s, y = sx * s + sy * c;
        sx = x;
        sy = y;
    }
    return {sx + pos.x, sy + pos.y, p.z * scale.z + pos.z};
}
// Undoes Apply in reverse order: translation, rotation, then scale. With position (5, 0), 90
// degrees and scale 2, Apply takes (1, 0) to (5, 2) and this brings it back. An axis scaled by 0
// can't be inverted and gives 0.
Vector3 Unapply(Vector3 p, Vector3 pos, float rotDeg, Vector3 scale) {
    float x = p.x - pos.x, y = p.y - pos.y;
    if (rotDeg != 0) {
        float r = -rotDeg * math::kDeg2Rad, c = std::cos(r), s = std::sin(r);
        float rx = x * c - y * s, ry = x * s + y * c;
        x = rx;
        y = ry;
    }
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(x, scale.x), div(y, scale.y), div(p.z - pos.z, scale.z)};
}
}  // namespace

void Transform::MarkBelowStale() {
    if (owner_)
        for (int i = 0; i < owner_->childCount(); ++i) {
            Transform& t = owner_->GetChild(i)->transform();
            t.stale_ = true;
            // A child whose flag is already set has nothing fresh below it, so the walk stops
            // there and repeated changes stay cheap.
            if (!t.belowStale_) t.MarkBelowStale();
        }
    belowStale_ = true;
}

void Transform::Refresh() const {
    Vector3 p = localPosition_;
    float r = localRotationZ_;
    Vector3 s = localScale_;
    for (Transform* t = parent(); t; t = t->parent()) {
        p = Apply(p, t->localPosition_, t->localRotationZ_, t->localScale_);
        r += t->localRotationZ_;
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    }
    position_ = p;
    rotationZ_ = r;
    lossyScale_ = s;
    stale_ = false;
    // Something below each ancestor is fresh now.
    for (Transform* t = parent(); t && t->belowStale_; t = t->parent()) t->belowStale_ = false;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Apply(local, localPosition_, localRotationZ_, localScale_);
    for (Transform* t = parent(); t; t = t->parent())
        p = Apply(p, t->localPosition_, t->localRotationZ_, t->localScale_);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The recursion reaches the root first, so the world point is undone from the outermost parent
    // inwards.
    Vector3 inParent = parent() ? parent()->InverseTransformPoint(world) : world;
    return Unapply(inParent, localPosition_, localRotationZ_, localScale_);
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    // The parent's inverse maps the world point into this transform's parent space.
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Changed();
}

void Transform::SetRotationZ(float degrees) {
    Transform* p = parent();
    localRotationZ_ = p ? degrees - p->rotationZ() : degrees;
    Changed();
}

}  // namespace engine
