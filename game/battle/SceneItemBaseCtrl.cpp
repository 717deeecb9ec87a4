/*
 * Keeps the state that tells whether a unit is live and in cover: Kill only marks it, while Unload
 * clears the marks and deactivates the object, which makes it free for its pool.
 */
#include "game/battle/SceneItemBaseCtrl.h"

#include "engine/core/GameObject.h"
#include "game/battle/SceneController.h"
#include "game/battle/StageItemBaseCtrl.h"

bool SceneItemBaseCtrl::IsLive() const {
    return gameObject() && gameObject()->activeInHierarchy() && !waitingToUnload;
}

void SceneItemBaseCtrl::Kill() { waitingToUnload = true; }

void SceneItemBaseCtrl::Unload() {
    waitingToUnload = false;
    isInCover = false;
    currentCoverIndex = -1;
    bunchId = -1;
    if (gameObject()) gameObject()->SetActive(false);
}

void SceneItemBaseCtrl::OnOccuppiedNewCover() {}
void SceneItemBaseCtrl::OnOccuppiedNewCoverEnemy() {}

void SceneItemBaseCtrl::OnEnemyUnitReacheCover(int coverIndex) {
    isInCover = true;
    currentCoverIndex = coverIndex;
    // The unit's own cover fields are set even when no director or stage is there to be told.
    if (SceneController::instance)
        if (StageItemBaseCtrl* stage = SceneController::instance->stage()) stage->OnEnemyUnitReachedCover(*this);
}
