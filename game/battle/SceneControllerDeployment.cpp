// Unit pools and deployment of the battle director. A first cut that the
// units work fills: pools are built and reset, units are taken from them.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/SceneController.h"
#include "game/battle/SceneItemBaseCtrl.h"
#include "game/battle/StageItemBaseCtrl.h"
#include "game/battle/WaypointsHelperCtrl.h"
#include "game/data/Items.h"

void SceneController::InitUnitPools() {
    userUnitsPooler.Init();
    enemyUnitsPooler.Init();
}

void SceneController::ResetUnitPools() {
    userUnitsPooler.Reset();
    enemyUnitsPooler.Reset();
}

void SceneController::ResetSceneItemPrefabsPooler() {}
void SceneController::ResetSceneItemUIPooler() {}
void SceneController::ResetParticlesPooler() {}

void SceneController::ReadyDragAndDropUnit(int itemId) {
    // An id of -1 means that no unit is ready, and it also clears the camera's drag flag.
    _readyDropUnit = itemId;
    if (CameraController::instance) CameraController::instance->dragAndDropSceneItem = itemId != -1;
}

// Hands out the present count and then moves it on, so two calls in a row give "7" and "8".
std::string SceneController::GetUnusedInstanceId() { return std::to_string(_instanceIdCounter++); }

SceneItemBaseCtrl* SceneController::AddSceneItem(int itemId, const std::string& instanceId, bool isEnemy,
                                                 engine::Vector3 position, int pathwayIndex) {
    // The side picks the pool. The pool gives null when it can supply no unit, so callers have to
    // check the result.
    SceneItemBaseCtrl* unit = (isEnemy ? enemyUnitsPooler : userUnitsPooler).GetPooledItem();
    if (!unit) return nullptr;
    unit->itemData = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    // An empty id asks for a generated one; an id that is passed in is kept as given.
    unit->instanceId = instanceId.empty() ? GetUnusedInstanceId() : instanceId;
    unit->isEnemy = isEnemy;
    unit->pathwayIndex = pathwayIndex;
    // A pooled unit still carries values from its last use. A waitingToUnload left true, for
    // example, would make IsLive answer false for a unit just placed.
    unit->isInCover = false;
    unit->currentCoverIndex = -1;
    unit->waitingToUnload = false;
    unit->transform().SetPosition(position);
    // Comes last: an active object counts as taken in the pool, and code that runs on activation
    // finds the fields and position already set.
    unit->gameObject()->SetActive(true);
    return unit;
}

SceneItemBaseCtrl* SceneController::DropEnemy(int unitId, engine::Vector3 position) {
    // Enemies drop only once the war has started. The empty id below requests a generated one, and
    // the unit gets pathway 0.
    if (!warStarted) return nullptr;
    return AddSceneItem(unitId, "", true, position, 0);
}

SceneItemBaseCtrl* SceneController::DropEnemy(int unitId) {
    StageItemBaseCtrl* s = stage();
    // Enemies enter at the stage's EndPoint, so without a stage or that point nothing is dropped.
    if (!s || !s->WaypointsHelper || !s->WaypointsHelper->EndPoint) return nullptr;
    return DropEnemy(unitId, s->WaypointsHelper->EndPoint->transform().position());
}

void SceneController::OpenTrenchUserForBunch(int, int, int) {}
void SceneController::OpenTrenchEnemyForBunch(int, int, int) {}
void SceneController::UpdateSniperPresence() {}
void SceneController::OnTapGround(const CameraController::CameraEvent&) {}
void SceneController::OnUpdateScenePan() {}
void SceneController::OnUpdateDragAndDrop(engine::Vector3) {}
void SceneController::OnStopDragAndDrop(engine::Vector3) {}
