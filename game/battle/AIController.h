#pragma once
// The opponent. The director tells it when a battle starts and ends and when a
// unit dies; its decisions come with the opponent's own work.
#include "engine/core/Component.h"

class SceneItemBaseCtrl;

class AIController : public engine::Component {
public:
    static AIController* instance;

    void Awake() override;
    void OnDestroy() override;

    virtual void OnMissionLoaded(bool isMultiplayer);
    virtual void UnloadMission();
    virtual void OnUnitKilled(SceneItemBaseCtrl& unit);
};
