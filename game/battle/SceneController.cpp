/*
 * Publishes the battle director through a static pointer while it lives and records that start-up
 * has initialised it.
 */
#include "game/battle/SceneController.h"

#include "engine/core/Log.h"

SceneController* SceneController::instance = nullptr;

void SceneController::Awake() { instance = this; }

void SceneController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SceneController::Init() {
    _initialised = true;
    engine::Log::Info("Battle director initialised");
}
