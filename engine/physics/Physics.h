#pragma once
// Physics queries over box colliders: ray casts against a layer mask, point
// overlaps, and trigger areas. No dynamics.
//
// Trigger areas: after LateUpdate each frame (FrameStage::AfterLateUpdate) every
// pair of overlapping colliders on different objects, at least one of them a
// trigger, is compared with last frame's pairs: new pairs enter, lost pairs exit.
// A collider that is disabled, deactivated or destroyed exits its pairs at once.
// Both objects of a pair hear it: every active, enabled TriggerReceiver
// component on the object, then the collider's onTriggerEnter/onTriggerExit.
// Delivery follows creation order, so equal runs give equal sequences.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/System.h"
#include "engine/physics/Layers.h"

namespace engine {

class BoxCollider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    BoxCollider* collider = nullptr;  // valid for this frame only
};

enum class QueryTriggers { Collide, Ignore };

class Physics {
public:
    // The nearest box the ray enters within maxDistance on a layer of the mask.
    // A box that contains the origin is not hit. Ties go to the older collider.
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Every box the ray enters, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    // The oldest collider whose box holds the point (x-y), or null.
    static BoxCollider* OverlapPoint(Vector2 point, int layerMask, QueryTriggers triggers = QueryTriggers::Collide);

    // Layer pairs whose colliders never form trigger pairs.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void ResetLayerCollisions();

    // Runs the trigger pass now (the engine does this each frame).
    static void UpdateTriggers();
};

// The engine's physics state: the enabled colliders and the current trigger
// pairs. Added to the current engine when the first collider is enabled.
class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    void OnStage(FrameStage stage) override;

    static PhysicsSystem* Of(bool create);
    void Add(BoxCollider* c);
    void Remove(BoxCollider* c);
    void UpdateTriggers();
    size_t pairCount() const;

    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    struct Impl;

private:
    friend class Physics;
    Impl* impl_;
};

}  // namespace engine
