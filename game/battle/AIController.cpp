/*
 * Keeps the current opponent reachable through a static pointer and gives its battle notifications
 * empty default bodies.
 */
#include "game/battle/AIController.h"

AIController* AIController::instance = nullptr;

void AIController::Awake() { instance = this; }

void AIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AIController::OnMissionLoaded(bool) {}
void AIController::UnloadMission() {}
void AIController::OnUnitKilled(SceneItemBaseCtrl&) {}
