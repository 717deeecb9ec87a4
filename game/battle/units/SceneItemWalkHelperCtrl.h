#pragma once
// Walks a unit along its lane from waypoint to waypoint: speed, trenches it
// enters or passes, its guard line, and the lane's far end (a flank).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
}
class SceneItemBaseCtrl;

class SceneItemWalkHelperCtrl : public engine::Component {
public:
    std::function<void(int coverIndex)> OnReachedCover;
    std::function<void()> OnReachedGuardPosition;
    engine::Event<> OnWalk;
    bool isWalking = false;  // template value, read by the damage rule
    float guardPositionX = -999999.f;
    bool walkStarted = false;
    // A walk asked for while the unit reloaded starts once the reload is over.
    bool walkAfterReload = false;
    engine::Ref<engine::AudioSource> walkSound;  // a source of the sound manager, not ours

    void SetParent(SceneItemBaseCtrl* parent);
    void Init();
    void Unload();
    void StartWalk();
    void StopWalk();
    void StartWalkSound();
    void StopWalkSound();
    void SetInterpolationPosition(float interpolationValue);
    void Update() override;

    float speed() const { return _speed; }
    engine::Vector3 targetPosition() const { return _targetPosition; }

private:
    SceneItemBaseCtrl* _parent = nullptr;  // the unit on this same object
    float _speed = 1.f;
    engine::Vector3 _targetPosition{};
};
