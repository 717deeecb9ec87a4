/*
 * Shows one of two containers, or neither, according to the director's mission type, at Start and
 * at each later Refresh.
 */
#include "game/battle/decor/TrenchItemCtrl.h"

#include "engine/core/GameObject.h"
#include "game/battle/director/SceneController.h"

void TrenchItemCtrl::Start() { Refresh(); }

void TrenchItemCtrl::Refresh() {
    SceneController* director = SceneController::instance;
    // Without a director both containers stay as they were.
    if (!director) return;
    const Data::MissionType type = director->currentMissionType;
    const bool trench = type == Data::MissionType::CAMPAIGN || type == Data::MissionType::CUSTOM;
    if (TrenchContainer) TrenchContainer->SetActive(trench);
    if (RoadblockContainer) RoadblockContainer->SetActive(type == Data::MissionType::BOSSES);
}
