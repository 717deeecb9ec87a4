/*
 * Links an overlay handle to a trench or a placed unit in the battle scene, in both directions.
 * SetData copies the options, subscribes to camera pans and places the handle, and later pans
 * place it again from its target's world position. A drag runs the other way: OnDrag moves the
 * handle first, then _MoveTarget turns the handle's centre into a world x for the target. The sign
 * of trenchIndex picks the target throughout, a negative one meaning the unit.
 */
#include "game/ui/overlay/StageItemDragComponentCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/ui/overlay/OverlayTapPlacement.h"

using namespace engine;

namespace {
StageItemBaseCtrl* Stage() { return SceneController::instance ? SceneController::instance->stage() : nullptr; }
WaypointsHelperCtrl* Waypoints() {
    StageItemBaseCtrl* stage = Stage();
    return stage ? stage->WaypointsHelper.Get() : nullptr;
}
void SetX(const Ref<GameObject>& object, float x) {
    if (!object) return;
    Vector3 p = object->transform().position();
    p.x = x;
    object->transform().SetPosition(p);
}
}  // namespace

void StageItemDragComponentCtrl::SetData(const UIBehaviourOptions& options) {
    const auto* own = dynamic_cast<const StageItemDragComponenOptions*>(&options);
    if (!own) return;
    _data = *own;
    if (!RectTransform) RectTransform = Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    // _panToken holds a single token, so an earlier subscription must go before a new one is
    // added; otherwise it could no longer be removed.
    _StopListening();
    if (CameraController* camera = CameraController::instance)
        _panToken = camera->OnUpdateScenePan.Add([this] { OnUpdateScenePan(); });
    if (RectTransform) RectTransform->sizeDelta = _data.trenchIndex >= 0 ? kTrenchSize : kUnitSize;
    RefreshComponent();
}

// Returns false, with `world` untouched, when the target is missing; RefreshComponent then leaves
// the handle where it is. A trench index can be in range and its slot still be empty, so both are
// checked.
bool StageItemDragComponentCtrl::_TargetPosition(Vector3& world) const {
    if (_data.trenchIndex >= 0) {
        const WaypointsHelperCtrl* waypoints = Waypoints();
        if (!waypoints || _data.trenchIndex >= int(waypoints->Trenches.size())) return false;
        const auto& trench = waypoints->Trenches[size_t(_data.trenchIndex)];
        if (!trench) return false;
        world = trench->transform().position();
        return true;
    }
    if (!_data.sceneItem) return false;
    world = _data.sceneItem->transform().position();
    return true;
}

void StageItemDragComponentCtrl::OnUpdateScenePan() {
    if (!BattleHooks::Get().OverlayExists()) return;
    RefreshComponent();
}

void StageItemDragComponentCtrl::RefreshComponent() {
    Vector3 world;
    // An inactive handle is not moved, so one that is shown again keeps its old place until the
    // next pan or a direct call.
    if (!RectTransform || !gameObject()->activeInHierarchy() || !_TargetPosition(world)) return;
    OverlayTapPlacement::Place(*RectTransform, world, {0, kFootOffset});
}

// Touches are converted into the parent's space because anchoredPosition is measured there too,
// which lets the two be subtracted.
bool StageItemDragComponentCtrl::_TouchLocal(Vector2 screen, Vector2& local) const {
    Transform* parent = transform().parent();
    auto* area = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return area && RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, local);
}

void StageItemDragComponentCtrl::OnBeginDrag(PointerEventData& e) {
    UIBehaviour::OnBeginDrag(e);
    Vector2 local;
    if (!RectTransform || !_TouchLocal(e.position, local)) return;
    // Keeps the grip point under the finger: with the handle at x 300 and the touch at 320 the
    // delta is -20, so a touch moved to 350 puts the handle at 330.
    _startingDeltaPos = {RectTransform->anchoredPosition.x - local.x, RectTransform->anchoredPosition.y - local.y};
    _yStartingPos = RectTransform->anchoredPosition.y;
}

void StageItemDragComponentCtrl::OnDrag(PointerEventData& e) {
    UIBehaviour::OnDrag(e);
    Vector2 local;
    if (!RectTransform || !_TouchLocal(e.position, local)) return;
    // The y saved at the start of the drag is reused, so vertical finger movement has no effect.
    // The handle must move before _MoveTarget, which reads its new rectangle.
    RectTransform->anchoredPosition = {local.x + _startingDeltaPos.x, _yStartingPos};
    _MoveTarget();
}

void StageItemDragComponentCtrl::_MoveTarget() {
    Camera* camera = Camera::main();
    if (!camera || !RectTransform) return;
    const Vector2 centre = RectTransform->worldRect().center();
    float x = camera->ScreenToWorldPoint({centre.x, centre.y, 0}).x;
    WaypointsHelperCtrl* waypoints = Waypoints();
    // The field's ends bound a drag: a trench keeps its neighbouring waypoints
    // between them, and a unit stays on the field.
    if (waypoints && waypoints->StartPoint && waypoints->EndPoint) {
        // Two gaps are kept free at each end. With ends at -10 and 10, x stays within -9.6 and
        // 9.6, and a neighbour one gap further out, at 9.8, is still inside the field.
        const float start = waypoints->StartPoint->transform().position().x + 2 * kWaypointGap;
        const float end = waypoints->EndPoint->transform().position().x - 2 * kWaypointGap;
        // std::clamp requires its low bound not to exceed the high one, so on a field narrower
        // than four gaps x is left unclamped.
        if (start <= end) x = std::clamp(x, start, end);
    }
    if (_data.trenchIndex < 0) {
        // Along the ground only: the unit keeps its height and depth.
        if (SceneItemBaseCtrl* unit = _data.sceneItem.Get()) {
            Vector3 p = unit->transform().position();
            p.x = x;
            unit->SetPosition(p);
        }
        return;
    }
    if (!waypoints || _data.trenchIndex >= int(waypoints->Trenches.size())) return;
    const auto& trench = waypoints->Trenches[size_t(_data.trenchIndex)];
    if (!trench) return;
    SetX(trench, x);
    // The waypoints either side follow, but never the field's two ends, and
    // only when the trench is among the field's points at all.
    const int i = waypoints->TrenchToPointIndex(_data.trenchIndex);
    auto& points = waypoints->Points;
    if (i >= 0 && i < int(points.size()) && points[size_t(i)] == trench) {
        // With six points, 0 and 5 are the ends: a trench at point 1 moves only point 2, and one
        // at point 4 only point 3. The cast to int keeps size() - 2 from wrapping below zero.
        if (i - 1 >= 1) SetX(points[size_t(i - 1)], x - kWaypointGap);
        if (i + 1 <= int(points.size()) - 2) SetX(points[size_t(i + 1)], x + kWaypointGap);
    }
    if (StageItemBaseCtrl* stage = Stage()) stage->RefreshTrenchPositions();
}

void StageItemDragComponentCtrl::OnEndDrag(PointerEventData& e) {
    UIBehaviour::OnEndDrag(e);
    // Sorting is left to the release and to trenches, since dragging a unit moves no waypoint.
    if (_data.trenchIndex < 0) return;
    if (WaypointsHelperCtrl* waypoints = Waypoints()) waypoints->SortWaypoints();
}

void StageItemDragComponentCtrl::_StopListening() {
    // Zero means not subscribed, so a repeated call does nothing. If the camera controller is
    // already gone, the token is simply dropped.
    if (_panToken)
        if (CameraController* camera = CameraController::instance) camera->OnUpdateScenePan.Remove(_panToken);
    _panToken = 0;
}

// The pan callback captures a bare `this`, so it has to be removed before the handle goes away.
void StageItemDragComponentCtrl::OnDestroy() { _StopListening(); }
