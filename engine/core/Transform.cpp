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

Transform* Transform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Apply(local, localPosition_, localRotationZ_, localScale_);
    for (Transform* t = parent(); t; t = t->parent())
        p = Apply(p, t->localPosition_, t->localRotationZ_, t->localScale_);
    return p;
}

Vector3 Transform::position() const {
    Vector3 p = localPosition_;
    for (Transform* t = parent(); t; t = t->parent())
        p = Apply(p, t->localPosition_, t->localRotationZ_, t->localScale_);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent() ? parent()->InverseTransformPoint(world) : world;
    return Unapply(inParent, localPosition_, localRotationZ_, localScale_);
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    if (!p) {
        localPosition_ = world;
        return;
    }
    // The parent's inverse maps the world point into this transform's parent space.
    localPosition_ = p->InverseTransformPoint(world);
}

float Transform::rotationZ() const {
    float r = localRotationZ_;
    for (Transform* t = parent(); t; t = t->parent()) r += t->localRotationZ_;
    return r;
}

void Transform::SetRotationZ(float degrees) {
    Transform* p = parent();
    localRotationZ_ = p ? degrees - p->rotationZ() : degrees;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* t = parent(); t; t = t->parent())
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

}  // namespace engine
