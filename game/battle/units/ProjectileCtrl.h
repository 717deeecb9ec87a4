#pragma once
// A ballistic shell or bomb: flies from the firing unit's gun point to a
// target point along a parabola and lands there, splashing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Data {
class ProjectileItemData;
}
namespace engine {
class SpriteRenderer;
class ParticleSystem;
}  // namespace engine
class SceneItemBaseCtrl;

class ProjectileCtrl : public engine::Component {
public:
    const Data::ProjectileItemData* projectileItem = nullptr;
    const Data::ProjectileItemData* itemData = nullptr;
    engine::SpriteRenderer* SpriteRenderer = nullptr;  // template part (may be null in tests)
    engine::ParticleSystem* SmokeTrail = nullptr;      // template part, may be null
    bool projectileStarted = false;
    engine::Ref<SceneItemBaseCtrl> parent;
    int parentSerial = 0;  // the parent's use when it fired
    engine::Vector3 target{}, startPosition{};
    float timeOfArrival = 0.f;
    bool arrived = false;

    void SetData(const Data::ProjectileItemData& projectile, SceneItemBaseCtrl* parent, engine::Vector3 target);
    void OnArrived();
    void Update() override;
    // Height on the flight path at x (the straight line plus the parabola).
    float FlightY(float x) const;

private:
    engine::Routine _Launch(int launch);
    int _launch = 0;
};
