/*
 * Derives a world-space box from the object's position and scale, and joins or leaves the physics
 * system's collider list as the component is enabled or disabled.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {

int BoxCollider::layer() const { return gameObject() ? gameObject()->layer() : 0; }

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Vector3 c = t.position() + Vector3{offset.x * s.x, offset.y * s.y, offset.z * s.z};
    // The absolute value keeps min below max under mirroring: size 1 at scale -2 gives half 1.
    Vector3 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    return {c - half, c + half};
}

void BoxCollider::OnEnable() {
    if (PhysicsSystem* p = PhysicsSystem::Of(true)) p->Add(this);
}

void BoxCollider::OnDisable() {
    if (PhysicsSystem* p = PhysicsSystem::Of(false)) p->Remove(this);
}

}  // namespace engine
