/*
 * Keeps an invisible tap target over one unit and turns a tap on it into a squad selection.
 * SetData hooks the camera's pan event and the unit's walk event to one placing handler, and
 * _StopListening undoes both on a rebind and on destruction. A unit object can come to stand for
 * another unit, so the serial taken at binding is compared again on a tap and in Update, which
 * destroys the region on a mismatch.
 */
#include "game/ui/overlay/SceneItemTapRegionCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/ui/overlay/OverlayTapPlacement.h"

using namespace engine;

Ref<SceneItemTapRegionCtrl> SceneItemTapRegionCtrl::current;

namespace {
// While this holds, regions are not moved and a tap on them selects nothing.
bool MenuBattle() {
    const SceneController* d = SceneController::instance;
    return d && d->currentMissionType == Data::MissionType::LIVE_MAIN_MENU;
}
}  // namespace

SceneItemTapRegionCtrl* SceneItemTapRegionCtrl::Create(engine::RectTransform& middle, SceneItemBaseCtrl& unit) {
    GameObject* object = GameObject::Create(kTemplate, middle.gameObject());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {60, 90};
    auto* image = object->AddComponent<UiImage>();
    image->color = Color{1, 1, 1, 0};  // takes the tap, shows nothing
    auto* region = object->AddComponent<SceneItemTapRegionCtrl>();
    region->RectTransform = rect;
    region->Image = image;
    region->SetData(unit);
    return region;
}

void SceneItemTapRegionCtrl::SetData(SceneItemBaseCtrl& parent) {
    if (!RectTransform) RectTransform = gameObject()->GetComponent<engine::RectTransform>();
    // Has to run before _parent changes: the old walk token is removed through the old unit's
    // WalkHelper, which is reached by way of _parent.
    _StopListening();
    _parent = &parent;
    _parentSerial = parent.useSerial();
    if (CameraController* camera = CameraController::instance)
        _panToken = camera->OnUpdateScenePan.Add([this] { OnUpdateScenePan(); });
    if (parent.WalkHelper) _walkToken = parent.WalkHelper->OnWalk.Add([this] { OnUpdateScenePan(); });
    OnUpdateScenePan();
}

void SceneItemTapRegionCtrl::OnUpdateScenePan() {
    SceneItemBaseCtrl* unit = _parent.Get();
    if (!unit || !RectTransform || MenuBattle() || !BattleHooks::Get().OverlayExists()) return;
    OverlayTapPlacement::Place(*RectTransform, unit->GetActualPosition());
}

void SceneItemTapRegionCtrl::OnClickThis() {
    SceneController* director = SceneController::instance;
    if (!director || MenuBattle()) return;
    // Cleared ahead of the unit checks, so a tap on an enemy or on a unit without a squad (bunchId
    // -1) still drops the chosen button.
    director->selectedUnitId = -1;  // the selected unit button lets go
    SceneItemBaseCtrl* unit = _parent.Get();
    if (!unit || unit->useSerial() != _parentSerial || unit->isEnemy || unit->bunchId == -1) return;
    director->SelectUnitBunch(unit->bunchId);
    current = this;
}

void SceneItemTapRegionCtrl::Update() {
    SceneItemBaseCtrl* unit = _parent.Get();
    if (!unit || unit->useSerial() != _parentSerial || !unit->IsLive()) {
        engine::Destroy(gameObject());
        return;
    }
    // With a unit button chosen or an item readied, a tap over a soldier is a tap on
    // the lane (a deployment), not a squad's selection.
    const SceneController* d = SceneController::instance;
    // Worked out anew on each update, so the region takes taps again as soon as both ids are back
    // at -1.
    if (Image) Image->raycastTarget = !d || (d->selectedUnitId == -1 && d->GetReadyDropUnit() == -1);
}

void SceneItemTapRegionCtrl::_StopListening() {
    if (CameraController* camera = CameraController::instance; camera && _panToken)
        camera->OnUpdateScenePan.Remove(_panToken);
    // The unit's walk event is its own until its object is set up for another unit.
    if (SceneItemBaseCtrl* unit = _parent.Get(); unit && _walkToken && unit->WalkHelper)
        unit->WalkHelper->OnWalk.Remove(_walkToken);
    // Zero means no subscription is held, which makes a repeated call harmless.
    _panToken = _walkToken = 0;
}

void SceneItemTapRegionCtrl::OnDestroy() { _StopListening(); }
