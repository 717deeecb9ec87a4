#pragma once
// Position, rotation (Euler z, degrees) and scale of a game object, local to its
// parent; the world values are derived through the parent chain. They are kept:
// a change marks the transform and everything below it stale, and the next
// read works them out again (the same sums as before, so the same values), so
// reading a world position is a load.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;  // inline, in GameObject.h

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    float localRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) {
        localRotationZ_ = degrees;
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }

    Vector3 position() const {
        if (stale_) Refresh();
        return position_;
    }
    void SetPosition(Vector3 world);
    float rotationZ() const {
        if (stale_) Refresh();
        return rotationZ_;
    }
    void SetRotationZ(float degrees);
    Vector3 lossyScale() const {
        if (stale_) Refresh();
        return lossyScale_;
    }

    // Local point of this transform to world, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    void Translate(Vector3 delta) { SetPosition(position() + delta); }

private:
    friend class GameObject;
    // This transform's world values are stale; so are those of everything
    // below it, unless they are known to be already.
    void Changed() {
        stale_ = true;
        if (!belowStale_) MarkBelowStale();
    }
    void MarkBelowStale();
    void Refresh() const;

    // World values kept for reading (valid while !stale_).
    mutable bool stale_ = true;
    // Every transform below this one is stale (and so is this flag on each of
    // them); a refresh below clears it up the chain.
    bool belowStale_ = true;
    mutable Vector3 position_{};
    mutable float rotationZ_ = 0;
    mutable Vector3 lossyScale_{1, 1, 1};
    Vector3 localPosition_{};
    float localRotationZ_ = 0;
    Vector3 localScale_{1, 1, 1};
    GameObject* owner_;
};

}  // namespace engine
