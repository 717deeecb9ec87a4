/*
 * Builds a one-quad renderer and animates its vertex colour. Blink and fade are routines started
 * on another object where possible, so each holds only a reference to its renderer and ends when
 * that is gone. The host and handle of each are kept so that it can be stopped where it was
 * started. Both write through SetColor, and _ResetLook stops them before it makes the quad white
 * again.
 */
#include "game/render/SceneItemQuadRendererCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/render/PresentationPick.h"

using engine::Color;
using engine::GameObject;

// Each part is looked for before it is made, so a template that already has some of them keeps
// them. The mesh is replaced on every call and takes over the current colour.
void SceneItemQuadRendererCtrl::CreateRenderPlane() {
    if (!container) {
        container = gameObject()->Find("Container");
        if (!container) container = GameObject::Create("Container", gameObject());
    }
    if (!renderPlane) {
        renderPlane = container->Find("RenderPlane");
        if (!renderPlane) renderPlane = GameObject::Create("RenderPlane", container);
    }
    if (!meshFilter) meshFilter = renderPlane->GetComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = renderPlane->AddComponent<engine::MeshFilter>();
    if (!meshRenderer) meshRenderer = renderPlane->GetComponent<engine::MeshRenderer>();
    if (!meshRenderer) meshRenderer = renderPlane->AddComponent<engine::MeshRenderer>();
    meshFilter->mesh = engine::Mesh::Quad();
    meshFilter->mesh->SetColor(_color);
}

void SceneItemQuadRendererCtrl::SetColor(Color c) {
    // While inactive, the stored colour is kept as well as the mesh's, so color() still matches
    // what was last drawn.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    _color = c;
    if (meshFilter && meshFilter->mesh) meshFilter->mesh->SetColor(c);
}

void SceneItemQuadRendererCtrl::SetSortingOrder(int sortingOrder) {
    auto& t = transform();
    const auto p = t.localPosition();
    t.SetLocalPosition({p.x, p.y, float(sortingOrder) / 1000.f});
}

void SceneItemQuadRendererCtrl::_SetUVs(float left, float bottom, float right, float top) {
    if (!meshFilter || !meshFilter->mesh) return;
    meshFilter->mesh->SetUVs({{left, bottom}, {right, top}, {right, bottom}, {left, top}});
}

int SceneItemQuadRendererCtrl::_Pick(int n) {
    // The counter moves on with each real choice, so repeated picks by one unit can differ.
    // Without a unit, the counter alone decides.
    return _parent ? PresentationPick(_parent->instanceId, _parent->useSerial(), _picks, n)
                   : PresentationPick({}, 0, _picks, n);
}

SceneItemBaseCtrl* SceneItemQuadRendererCtrl::_FindParent() const {
    return gameObject() ? gameObject()->GetComponentInParent<SceneItemBaseCtrl>() : nullptr;
}

engine::Component* SceneItemQuadRendererCtrl::_RoutineHost() {
    if (SceneController::instance && SceneController::instance->gameObject()->activeInHierarchy())
        return SceneController::instance;
    return this;  // no battle (previews, tools, tests): the renderer itself
}

// The host is the one remembered at the start, since _RoutineHost may give another object by now.
// If it has been destroyed, only the records are cleared, so a second call does no harm.
void SceneItemQuadRendererCtrl::_Stop(engine::Ref<engine::Component>& host, engine::RoutineHandle& handle) {
    if (engine::Component* h = host.Get()) h->StopRoutine(handle);
    host.Reset();
    handle = {};
}

void SceneItemQuadRendererCtrl::StartBlink() {
    // Without this a second start would leave the first routine running with its handle lost.
    StopBlink();
    _blinkStarted = true;
    engine::Component* host = _RoutineHost();
    _blinkHost = host;
    _blinkRoutine = host->StartRoutine(_Blink(engine::Ref<SceneItemQuadRendererCtrl>(this), 0.5f));
}

void SceneItemQuadRendererCtrl::StopBlink() {
    _Stop(_blinkHost, _blinkRoutine);
    _blinkStarted = false;
}

void SceneItemQuadRendererCtrl::FadeOut(float time) {
    _StopFade();
    engine::Component* host = _RoutineHost();
    _fadeHost = host;
    _fadeRoutine = host->StartRoutine(_Fade(engine::Ref<SceneItemQuadRendererCtrl>(this), time));
}

void SceneItemQuadRendererCtrl::_StopFade() { _Stop(_fadeHost, _fadeRoutine); }

engine::Routine SceneItemQuadRendererCtrl::_Blink(engine::Ref<SceneItemQuadRendererCtrl> self, float time) {
    // A time of 0.5 gives steps of 0.05 s. Alpha falls 1, 0.8, 0.6, 0.4, 0.2, stops there because
    // 0.2 is below 0.25, then climbs back, so one blink lasts about 0.4 s.
    const float step = time * 0.5f / 5.f;
    for (;;) {
        float a = 1;
        if (!self) co_return;
        self->SetColor({1, 1, 1, a});
        while (a > 0.25f) {
            co_await engine::WaitForSeconds(step);
            if (!self) co_return;
            a -= 0.2f;
            self->SetColor({1, 1, 1, a});
        }
        while (a < 1) {
            co_await engine::WaitForSeconds(step);
            if (!self) co_return;
            // The cap keeps rounding in the repeated additions from taking alpha above 1.
            a = std::min(1.f, a + 0.2f);
            self->SetColor({1, 1, 1, a});
        }
    }
}

engine::Routine SceneItemQuadRendererCtrl::_Fade(engine::Ref<SceneItemQuadRendererCtrl> self, float time) {
    // A fade of 2 s steps every 0.1 s and is at alpha 0.5 after step 10. Steps that fall while the
    // object is inactive are counted but not drawn.
    const float step = time / 20.f;
    for (int i = 1; i <= 20; ++i) {  // 20 steps of 0.05 down to 0
        co_await engine::WaitForSeconds(step);
        if (!self) co_return;
        self->SetColor({1, 1, 1, std::max(0.f, 1.f - 0.05f * float(i))});
    }
}

void SceneItemQuadRendererCtrl::_ResetLook() {
    StopBlink();
    _StopFade();
    // This ends a move under way but leaves the quad where it is; the caller sets its position
    // afterwards.
    if (renderPlane) engine::Tween::KillAll(renderPlane);
    // Written directly, because SetColor does nothing on an inactive object and the old tint would
    // then survive into the next use.
    _color = Color::White();
    if (meshFilter && meshFilter->mesh) meshFilter->mesh->SetColor(_color);
}
