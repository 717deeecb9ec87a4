#pragma once
// Places an enemy attack building at its own position once its delay has run
// (game time), masked when the enemy's gas attack runs, its renderer attacking.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"

class SceneItemBaseCtrl;

class AttackBuildingInstantiatorCtrl : public engine::Component {
public:
    int buildingId = -1;  // -1: none
    float instantiationTime = 0.f;
    engine::Ref<SceneItemBaseCtrl> _itemInstance;  // run time: the placed unit

    void OnEnable() override;
    void OnDestroy() override;

private:
    void _Instantiate();
    bool _started = false;
    engine::TimerHandle _timer{};
};
