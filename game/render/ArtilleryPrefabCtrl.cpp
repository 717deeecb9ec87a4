/*
 * Shows the gun's state and repeats idle and attack on a separate crew unit. The link runs both
 * ways: the gun steers the crew's look, and the crew's death marks the gun destroyed. Without a
 * parent unit, state changes are ignored.
 */
#include "game/render/ArtilleryPrefabCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/render/SceneItemRenderHelperCtrl.h"

namespace {
constexpr int kCrewItem = 74;
}

void ArtilleryPrefabCtrl::Init() {
    _FindParent();
    _RestoreLook();
    SetState(Data::State::IDLE);
}

void ArtilleryPrefabCtrl::SetState(Data::State state) {
    if (!_parent) return;
    _currentState = state;
    SceneItemPrefabCtrl::SetState(state);
    SceneItemBaseCtrl* crew = _artilleryController.Get();
    if (crew && crew->RenderHelper && (state == Data::State::IDLE || state == Data::State::ATTACK))
        crew->RenderHelper->SetState(state);
}

engine::Routine ArtilleryPrefabCtrl::_InstantiateArtilleryController() {
    // Compared again after the wait: if the parent's serial has changed by then, no crew is
    // placed.
    const int serial = _parent ? _parent->useSerial() : -1;
    co_await engine::WaitForSeconds(0.5);
    if (!_parent || _parent->useSerial() != serial || !SceneController::instance || !ArtilleryControllerPosition)
        co_return;
    auto p = ArtilleryControllerPosition->transform().position();
    SceneItemBaseCtrl* crew = SceneController::instance->AddSceneItem(kCrewItem, "", true, {p.x, p.y, 0}, 0);
    if (!crew) co_return;
    _artilleryController = crew;
    if (crew->RenderHelper) crew->RenderHelper->SetSortingOrder(_sortingOrder);
    // The callback may run much later, so it marks the gun only if the unit still exists under the
    // same serial.
    engine::Ref<SceneItemBaseCtrl> gun(_parent);
    crew->OnItemKilledEvent.Add([gun, serial] {
        if (SceneItemBaseCtrl* g = gun.Get(); g && g->useSerial() == serial) g->isDestroyed = true;
    });
}
