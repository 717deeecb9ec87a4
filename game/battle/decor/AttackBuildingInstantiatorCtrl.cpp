/*
 * Places one building in the battle after a delay: OnEnable starts a timer, _Instantiate asks the
 * director for the unit when it fires, and OnDestroy cancels a timer still pending.
 */
#include "game/battle/decor/AttackBuildingInstantiatorCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"

void AttackBuildingInstantiatorCtrl::OnEnable() {
    // _started stays set, so enabling the object again does not place a second building.
    if (_started || buildingId == -1 || !engine::Engine::TryCurrent()) return;
    _started = true;
    _timer = engine::Engine::Current().scheduler().AddTimer(
        double(instantiationTime), [this] { _Instantiate(); }, false, gameObject());
}

void AttackBuildingInstantiatorCtrl::OnDestroy() {
    if (_timer && engine::Engine::TryCurrent()) engine::Engine::Current().scheduler().CancelTimer(_timer);
    _timer = {};
}

void AttackBuildingInstantiatorCtrl::_Instantiate() {
    // The timer has fired by now; clearing the handle keeps OnDestroy from cancelling it.
    _timer = {};
    SceneController* director = SceneController::instance;
    if (!director) return;
    SceneItemBaseCtrl* unit = director->AddAttackBuilding(buildingId, true, transform().position());
    if (!unit) return;
    _itemInstance = unit;
    if (director->isGasAttackEnemy) unit->ActivateMask(true);
    if (unit->RenderHelper) unit->RenderHelper->SetState(Data::State::ATTACK);
}
