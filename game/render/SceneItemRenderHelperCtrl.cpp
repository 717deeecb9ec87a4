/*
 * Gives a unit one pooled renderer and passes the battle's calls on to it. SetParent runs Init,
 * which fills at most one of the three instance refs, places the container and sets depth, facing
 * and the idle state. Later calls go through those refs and pass over the empty ones, so a unit
 * that got no renderer shows nothing. Unload hands the renderer back to the director and empties
 * the refs; Init only empties them, so Unload has to come before another Init.
 */
#include "game/render/SceneItemRenderHelperCtrl.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/SceneItemData.h"
#include "game/render/MachineGunCtrl.h"
#include "game/render/MoneyBonusItemPrefabCtrl.h"
#include "game/render/SceneItemPixelSpriteCtrl.h"
#include "game/render/SceneItemPrefabCtrl.h"
#include "game/render/SceneItemSpriteCtrl.h"

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr int kMachineGunner = 59;
}

// Init reads _parent, so the unit is stored first; with a null unit it leaves no renderer, the
// container at its origin and the look unmirrored.
void SceneItemRenderHelperCtrl::SetParent(SceneItemBaseCtrl* parent) {
    _parent = parent;
    Init();
}

void SceneItemRenderHelperCtrl::Init() {
    _hiddenForGhost = _offScreen = false;
    if (RenderContainer) RenderContainer->SetActive(true);
    pixelSpriteInstance.Reset(), spriteInstance.Reset(), prefabInstance.Reset();
    const Data::RenderData* rd = _parent && _parent->itemData ? &_parent->itemData->renderData : nullptr;
    SceneController* director = SceneController::instance;
    GameObject* renderer = nullptr;
    if (rd && director && RenderContainer) {
        // The first name that is set decides: when its lookup gives null, the names after it are
        // not tried and the unit stays without a renderer.
        if (!rd->prefabPixelSpriteName.empty())
            renderer = director->GetSceneItemPixelSpriteByName(rd->prefabPixelSpriteName);
        else if (!rd->prefabSpriteName.empty()) {
            // The enemy wears its own uniform where its sheet has one.
            if (_parent->isEnemy) renderer = director->GetSceneItemSpriteByName(rd->prefabSpriteName + "_enemy");
            if (!renderer) renderer = director->GetSceneItemSpriteByName(rd->prefabSpriteName);
        } else if (!rd->armaturePrefabName.empty())
            renderer = director->GetSceneItemPrefabByName(rd->armaturePrefabName);
    }
    if (renderer) {
        renderer->SetParent(RenderContainer, false);
        renderer->transform().SetLocalPosition({0, 0, 0});
        renderer->transform().SetLocalScale({1, 1, 1});
        if (auto* p = renderer->GetComponent<SceneItemPixelSpriteCtrl>()) {
            pixelSpriteInstance = p;
            p->Init();
        } else if (auto* s = renderer->GetComponent<SceneItemSpriteCtrl>()) {
            spriteInstance = s;
            s->Init();
            // A money box's look brings its tap point on the overlay.
            if (_parent->itemData->itemId == SceneItemIds::SUPPLY_TRUCK) {
                auto* box = renderer->GetComponent<MoneyBonusItemPrefabCtrl>();
                // A pooled renderer may still have the component from an earlier truck, so it is
                // added only when absent.
                if (!box) box = renderer->AddComponent<MoneyBonusItemPrefabCtrl>();
                box->Init();
            }
        } else if (auto* a = renderer->GetComponent<SceneItemPrefabCtrl>()) {
            prefabInstance = a;
            a->Init();
            a->ChangeSprites(_parent->isEnemy ? 1 : 0);
        }
    }
    // The formation offset moves where the unit aims and is hit: the battle's stream.
    if (rd && rd->randomizePosition) {
        auto& rnd = engine::Random::Sim();
        // With the factors the offset lies between -0.54 and 0.54 across and between -0.3 and 0.72
        // up. Both numbers are drawn before a truck's height is set to 0, so a truck takes as many
        // draws from the shared stream as other units do here.
        randomPosX = rnd.Range(-0.3f, 0.3f) * 1.8f;
        randomPosY = rnd.Range(-0.5f, 1.2f) * 0.6f;
        if (_parent->itemData->itemId == SceneItemIds::SUPPLY_TRUCK) randomPosY = 0;
        if (RenderContainer) RenderContainer->transform().SetLocalPosition({randomPosX, randomPosY, 0});
    } else if (RenderContainer) {
        RenderContainer->transform().SetLocalPosition({0, 0, 0});
    }
    // Comes after the container is placed, because the offset is part of the world height: a
    // container at height 1.25 gets depth 1250.
    sortingOrder = DepthFor(RenderContainer ? RenderContainer->transform().position().y : transform().position().y);
    SetSortingOrder(sortingOrder);
    Flip(_parent && _parent->isEnemy);
    // A sheet renderer's Init has set IDLE already; going through SetState here also brings it to
    // _currentState, a money box and a machine gun.
    SetState(Data::State::IDLE);
}

void SceneItemRenderHelperCtrl::SetState(Data::State state) {
    _currentState = state;
    if (auto* p = pixelSpriteInstance.Get(); p && p->gameObject()) p->SetState(state);
    else if (auto* s = spriteInstance.Get(); s && s->gameObject()) {
        s->SetState(state);
        if (auto* box = s->GetComponent<MoneyBonusItemPrefabCtrl>()) box->SetState(state);
    } else if (auto* a = prefabInstance.Get()) a->SetState(state);
    if (_parent && _parent->itemData && _parent->itemData->itemId == kMachineGunner) {
        std::vector<MachineGunCtrl*> guns;
        gameObject()->GetComponentsInChildren<MachineGunCtrl>(guns, true);
        if (!guns.empty()) guns.front()->SetState(state);
    }
}

void SceneItemRenderHelperCtrl::WearMask(bool isTrue) {
    if (auto* s = spriteInstance.Get()) s->WearMask(isTrue);
    if (auto* a = prefabInstance.Get()) a->WearMask(isTrue);
}

void SceneItemRenderHelperCtrl::SetSortingOrder(int order) {
    if (auto* p = pixelSpriteInstance.Get()) p->SetSortingOrder(order);
    if (auto* s = spriteInstance.Get()) s->SetSortingOrder(order);
    if (auto* a = prefabInstance.Get()) a->SetSortingOrder(order);
}

void SceneItemRenderHelperCtrl::SetRandomizedPosition(float posX, float posY) {
    randomPosX = posX, randomPosY = posY;
    if (RenderContainer) RenderContainer->transform().SetLocalPosition({posX, posY, 0});
    // The same depth rule as a deployment's, so a placed unit sorts among the others.
    sortingOrder = DepthFor(RenderContainer ? RenderContainer->transform().position().y : transform().position().y);
    SetSortingOrder(sortingOrder);
}

// The scale goes on the unit's own transform when there is one, so what hangs under the unit is
// mirrored with it, not just the renderer.
void SceneItemRenderHelperCtrl::Flip(bool isTrue) {
    if (_parent) _parent->transform().SetLocalScale({isTrue ? -1.f : 1.f, 1, 1});
    else transform().SetLocalScale({isTrue ? -1.f : 1.f, 1, 1});
}

void SceneItemRenderHelperCtrl::Blink() {
    if (auto* p = pixelSpriteInstance.Get()) p->StartBlink();
    else if (auto* s = spriteInstance.Get()) s->StartBlink();
}

// A second call during the wait cancels the first, so the wait starts over and only one fade
// follows.
void SceneItemRenderHelperCtrl::FadeOut(float time) {
    if (_fadeRunning) StopRoutine(_fadeRoutine);
    _fadeRunning = true;
    _fadeRoutine = StartRoutine(_FadeOut(time));
}

engine::Routine SceneItemRenderHelperCtrl::_FadeOut(float time) {
    // FadeOut(2) called at second 10 starts the renderer's fade at second 18. The refs are read
    // after the wait, so the fade goes to the renderer held then.
    co_await engine::WaitForSeconds(8);
    _fadeRunning = false;
    if (auto* p = pixelSpriteInstance.Get()) p->FadeOut(time);
    else if (auto* s = spriteInstance.Get()) s->FadeOut(time);
}

void SceneItemRenderHelperCtrl::DeadFall() {
    if (auto* s = spriteInstance.Get()) s->DeadFall();
    if (auto* p = pixelSpriteInstance.Get()) p->DeadPullBack();
}

// A renderer without a gun point, such as a figure whose data lacks one, falls through to the
// unit's position.
Vector3 SceneItemRenderHelperCtrl::GetGunPointPosition() const {
    if (auto* p = pixelSpriteInstance.Get(); p && p->GunPoint) return p->GunPoint->transform().position();
    if (auto* s = spriteInstance.Get(); s && s->GunPoint) return s->GunPoint->transform().position();
    if (auto* a = prefabInstance.Get(); a && a->GunPoint) return a->GunPoint->transform().position();
    return _parent ? _parent->GetPosition() : transform().position();
}

void SceneItemRenderHelperCtrl::Unload() {
    SceneController* director = SceneController::instance;
    if (auto* p = pixelSpriteInstance.Get()) {
        p->Unload();
        if (director) director->ReturnSceneItemPixelSprite(p->gameObject());
    }
    if (auto* s = spriteInstance.Get()) {
        s->Unload();
        if (director) director->ReturnSceneItemSprite(s->gameObject());
    }
    if (auto* a = prefabInstance.Get())
        if (director) director->ReturnSceneItemPrefab(a->gameObject());
    // A wait left running could end after the next Init and fade the renderer that was taken for
    // it.
    if (_fadeRunning) StopRoutine(_fadeRoutine);
    _fadeRunning = false;
    pixelSpriteInstance.Reset(), spriteInstance.Reset(), prefabInstance.Reset();
    // A sheet renderer's SetState points this ref at its own HeadPoint, which goes back to the
    // pool with the renderer.
    if (_parent && _parent->DeadStateParticleInstantiatePosition) _parent->DeadStateParticleInstantiatePosition.Reset();
}

// Two separate flags can hide the container, and it is active only when neither does: a unit that
// is off screen stays inactive after ShowContainer(true) until SetOnScreen(true) comes too.
void SceneItemRenderHelperCtrl::ShowContainer(bool show) {
    _hiddenForGhost = !show;
    const bool active = show && !_offScreen;
    if (RenderContainer && RenderContainer->activeSelf() != active) RenderContainer->SetActive(active);
}

void SceneItemRenderHelperCtrl::SetOnScreen(bool onScreen) {
    _offScreen = !onScreen;
    const bool active = onScreen && !_hiddenForGhost;
    if (RenderContainer && RenderContainer->activeSelf() != active) RenderContainer->SetActive(active);
}
