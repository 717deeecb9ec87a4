/*
 * Ties a second unit, the crew, to the unit this template belongs to. Init starts a routine on the
 * parent that adds the crew after a delay; from then on SetState hands states on to it, and the
 * parent's kill event kills it too.
 */
#include "game/render/SackMGGuyPrefabCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/render/SceneItemRenderHelperCtrl.h"

namespace {
constexpr int kCrewItem = 74;
}

void SackMGGuyPrefabCtrl::Init() {
    _FindParent();
    _RestoreLook();
    _sackMGGuyController.Reset();
    if (_parent) _parent->StartRoutine(_InstantiateController());
    SetState(Data::State::IDLE);
}

void SackMGGuyPrefabCtrl::SetState(Data::State state) {
    if (!_parent) return;
    _currentState = state;
    SceneItemPrefabCtrl::SetState(state);
    if (SceneItemBaseCtrl* crew = _sackMGGuyController.Get(); crew && crew->RenderHelper)
        crew->RenderHelper->SetState(state);
}

engine::Routine SackMGGuyPrefabCtrl::_InstantiateController() {
    const int serial = _parent ? _parent->useSerial() : -1;
    co_await engine::WaitForSeconds(0.5);
    // The nest may be taken back and placed anew during the wait; the changed serial then ends
    // this routine, so the new use gets only the crew of its own Init.
    if (!_parent || _parent->useSerial() != serial || !SceneController::instance || !SackMGGuyControllerPosition)
        co_return;
    const auto p = SackMGGuyControllerPosition->transform().position();
    SceneItemBaseCtrl* crew = SceneController::instance->AddSceneItem(kCrewItem, "", true, p, 0);
    if (!crew) co_return;
    _sackMGGuyController = crew;
    if (crew->RenderHelper) crew->RenderHelper->SetSortingOrder(_sortingOrder);
    engine::Ref<SceneItemBaseCtrl> crewRef(crew);
    const int crewSerial = crew->useSerial();
    // By the time this fires the crew's object may be gone or serve another use, so the reference
    // and the serial are both checked first.
    _parent->OnItemKilledEvent.Add([crewRef, crewSerial] {
        if (SceneItemBaseCtrl* c = crewRef.Get(); c && c->useSerial() == crewSerial && c->IsLive()) c->Kill();
    });
}
