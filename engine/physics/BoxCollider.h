#pragma once
// An axis-aligned box on its object's layer. The game is a side view, so a box
// is a rectangle in the x-y plane at its object's z (size.z may give it depth).
// Rotation is ignored; scale applies. A trigger box reports objects entering
// and leaving it (see Physics.h).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    // Overlap in x and y (z is depth order only); touching edges do not overlap.
    bool Overlaps2D(const Bounds& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool Contains2D(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class BoxCollider : public Component {
public:
    Vector3 size{1, 1, 0};
    Vector3 offset{};  // centre relative to the object, in its local units
    bool isTrigger = false;

    int layer() const;
    Bounds bounds() const;

    // Enter/exit with the other collider; fired alongside the TriggerReceiver hooks.
    Event<BoxCollider&> onTriggerEnter;
    Event<BoxCollider&> onTriggerExit;

    void OnEnable() override;
    void OnDisable() override;
};

// Components on a collider's object that implement this hear its trigger events.
class TriggerReceiver {
public:
    virtual ~TriggerReceiver() = default;
    virtual void OnTriggerEnter(BoxCollider& other) { (void)other; }
    virtual void OnTriggerExit(BoxCollider& other) { (void)other; }
};

}  // namespace engine
