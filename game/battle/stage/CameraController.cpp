/*
 * Turns touches or the mouse into sideways camera travel, ground taps and item drags, and runs the
 * camera's shakes, moves and zooms. Update drives the input side: tap, then drag, then either the
 * pull back to the field's limits or the inertia of the last pan. Input is worked out in ground
 * points from RaycastGround, where an infinite vector means no hit. ClampCamera sets the two
 * out-of-boundary flags that the next Update reads, and OnMissionLoaded sets one by hand to start
 * the opening slide. SetClamps has to supply both clamp points before the limits take effect.
 */
#include "game/battle/stage/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/common/UtilsCommon.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;

CameraController* CameraController::instance = nullptr;

namespace {
// Interface on this layer does not stop a pan, but it does stop a tap, which asks with -1 instead.
constexpr int kUiLayerIgnoredForPan = 11;
constexpr int kRaycastLayer = 8;

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// In the battle behind the main menu the player has no hold on the camera: Update and ShakeCamera
// return at once and the view is simply centred.
bool MenuBattle() {
    return SceneController::instance &&
           SceneController::instance->currentMissionType == Data::MissionType::LIVE_MAIN_MENU;
}
}  // namespace

// Registers the name when the project has no such layer, so the lookup succeeds from then on. With
// the fallback layer 8 the mask is 1 << 8 = 256.
int CameraController::RaycastLayerMask() {
    int layer = engine::LayerMask::NameToLayer("RaycastCollider");
    if (layer < 0) {
        engine::LayerMask::SetLayerName(kRaycastLayer, "RaycastCollider");
        layer = kRaycastLayer;
    }
    return 1 << layer;
}

void CameraController::Awake() {
    instance = this;
    // Called for its side effect, so that the layer has its name before the first ray is cast.
    RaycastLayerMask();
}

void CameraController::OnDisable() {
    // A shake cut short by deactivation still leaves the view at rest.
    if (_shakeRoutineRunning) {
        // During the delay of a shake isShaking is still false and no rest position has been
        // stored for it; restoring then would put the view at an outdated place.
        if (isShaking) transform().SetLocalPosition(_originalPos);
        _shakeRoutineRunning = false;
        isShaking = false;
    }
}

void CameraController::OnDestroy() {
    // The timer's callback writes to this object, so it must not outlive it.
    if (_uiDragTimer && engine::Engine::TryCurrent()) engine::Engine::Current().scheduler().CancelTimer(_uiDragTimer);
    // A newer camera may have taken the slot already; its entry must stay.
    if (instance == this) instance = nullptr;
}

void CameraController::SetClamps(engine::GameObject* left, engine::GameObject* right) {
    CameraClampLeft = left;
    CameraClampRight = right;
}

bool CameraController::_PointerOverUi(int excludedLayer) const {
    return UtilsCommon::IsPointerOverUIObject(excludedLayer);
}

// Once a readied item is being dragged, passing over the interface does not count as using it.
bool CameraController::IsUsingUI() const {
    if (dragAndDropSceneItem && _isDraggingSceneStarted) return false;
    return _PointerOverUi(-1);
}

// A missing camera and a ray that meets no ground within 1000 units give the same infinite result,
// so callers have to test for a finite value before using the point.
Vector3 CameraController::RaycastGround(Vector2 screenPoint) const {
    engine::Camera* camera = MainCamera.Get();
    if (!camera) return positiveInfinityVector;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), 1000, RaycastLayerMask(),
                                 hit))
        return hit.point;
    return positiveInfinityVector;
}

// ---- Frame ----

void CameraController::Update() {
    SceneController* director = SceneController::instance;
    if ((director && director->isPaused) || MenuBattle()) return;
    if (!_PointerOverUi(kUiLayerIgnoredForPan)) {
        // The tap has to be judged before the drag. On the frame of release _ProcessDrag clears
        // the panning and dragging flags, and without them the end of a drag would pass for a tap.
        _ProcessTap();
        _ProcessDrag();
    }
    // Beyond a limit the clamp takes the whole frame, so inertia cannot work against the pull
    // back.
    if (_outOfLeftBoundary || _outOfRightBoundary) {
        ClampCamera();
        return;
    }
    if (!_isPanningScene) _Inertia();
    if (Input::GetKey('z')) ClampLeft();
}

void CameraController::_ProcessTap() {
    const bool released = Input::GetMouseButtonUp(engine::MouseButton::Left) ||
                          (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Ended);
    if (!released || _PointerOverUi(-1) || _isPanningScene || _isDraggingSceneStarted) return;
    const Vector2 pos = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
    const Vector3 hit = RaycastGround(pos);
    if (!std::isfinite(hit.x)) return;
    engine::Log::Debug("Ground tap at y " + std::to_string(hit.y));
    OnTapGround.Invoke(CameraEvent{hit});
}

// Follows one drag from touch to release. The early returns leave the drag flags as they stand, so
// a drag can resume after a blocked frame.
void CameraController::_ProcessDrag() {
    int count = Input::touchCount();
    // A lifted finger is still listed during its last frame. Counting it as gone ends the drag in
    // that same frame.
    if (count > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Ended) count = 0;
    // The mouse stands in for one finger, but just when no touch is listed, so a touch that has
    // ended is not counted again as a mouse press.
    if (count == 0 && Input::touchCount() == 0 && Input::GetMouseButton(engine::MouseButton::Left)) count = 1;
    _touchCountChanged = count != 0 && count != _previousTouchCount;
    _previousTouchCount = count;
    _touchPosition = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
    _canDragScene = count > 0;

    if (_panningLocked || _isDraggingUIBehaviour || count > 2) return;
    if (_touchCountChanged) _tapRaycastStartPosition = RaycastGround(_touchPosition);

    if (count > 0) {
        const Vector3 p = RaycastGround(_touchPosition);
        // A new number of fingers starts from the current point, so the view does not jump by the
        // distance to the old one.
        if (_touchCountChanged) _previousDragPoint = p;
        if (!_isDraggingSceneStarted) {
            // A small tolerance keeps a drag of exactly the threshold from
            // missing it by a rounding error.
            const float moved = Length(p - _tapRaycastStartPosition);
            // A readied item follows at once; a pan waits for 0.2 units, so 0.15 is still a tap.
            // If one of the two points is off the ground, the distance is infinite and the drag
            // starts. If both are, the subtraction gives NaN and it does not.
            if (dragAndDropSceneItem || moved >= kDragStartDistance - 1e-4f || std::isinf(moved)) {
                _isDraggingSceneStarted = true;
                // The distance spent on reaching the threshold is dropped here, otherwise the pan
                // would begin with a jerk.
                _previousDragPoint = p;
            } else {
                return;
            }
        }
        if (dragAndDropSceneItem) {
            // No ray is cast on release, so the last point is kept for OnStopDragAndDrop.
            _previousDragPoint = p;
            if (SceneController::instance) SceneController::instance->OnUpdateDragAndDrop(p);
        } else {
            _isPanningScene = true;
            _Pan(p);
        }
        return;
    }
    _isPanningScene = false;
    if (_isDraggingSceneStarted) {
        _isDraggingSceneStarted = false;
        if (dragAndDropSceneItem && SceneController::instance)
            SceneController::instance->OnStopDragAndDrop(_previousDragPoint);
    }
}

void CameraController::_MoveCameraX(float dx) {
    engine::Camera* camera = MainCamera.Get();
    if (!camera) return;
    Vector3 local = camera->transform().localPosition();
    local.x += dx;
    camera->transform().SetLocalPosition(local);
}

// orthographicSize is half the height of the view: a size of 5 on 1000 pixels gives 0.01 units per
// pixel. Without a camera or a height the result is 0, which turns the callers' shifts into no
// movement.
float CameraController::_WorldPerPixel() const {
    engine::Camera* camera = MainCamera.Get();
    const int h = camera ? camera->pixelHeight() : 0;
    return camera && h > 0 ? 2 * camera->orthographicSize / float(h) : 0;
}

// Moves the camera so that the grabbed ground point comes back under the finger. If 5 was grabbed
// and the finger is now over 4.7, the camera goes 0.3 to the right and the finger is over 5 again.
// This is why the previous point is not updated during a pan.
void CameraController::_Pan(Vector3 p) {
    // Replaces the slow speed of the opening slide as soon as the player pans.
    _clampSpeed = 10;
    const float d = _previousDragPoint.x - p.x;
    if (!std::isfinite(d)) {
        engine::Log::Error("camera jumped!");
        return;
    }
    _MoveCameraX(d);
    // This is a distance per frame, not per second, and _Inertia adds it as such. A finger that
    // rests before release leaves 0 here and so no glide.
    _panVelocity = {d, 0, 0};
    ClampCamera();
    _NotifyPan();
    // Tells a running shake to stop; its routine restores the view when it next resumes.
    isShaking = false;
}

void CameraController::_NotifyPan() {
    OnUpdateScenePan.Invoke();  // the overlay listens here
    if (SceneController::instance) SceneController::instance->OnUpdateScenePan();
}

// Compares the clamp points' screen positions with the view's edges, in pixels. Within the padding
// P the camera drifts back at _clampSpeed; farther out it is moved straight to the edge of that
// band. With P = 100 and 0.01 units per pixel, a left point at 130 moves the camera 0.3 to the
// right, which puts the point at 100. Once it is at 0 or less, the limit is met.
void CameraController::ClampCamera() {
    engine::Camera* camera = MainCamera.Get();
    if (!camera || !CameraClampLeft || !CameraClampRight) return;
    if (!SceneController::instance || !SceneController::instance->stage()) return;
    const float L = camera->WorldToScreenPoint(CameraClampLeft->transform().position()).x;
    const float R = camera->WorldToScreenPoint(CameraClampRight->transform().position()).x;
    const float W = float(camera->pixelWidth());
    const float P = _cameraClampPadding;
    const float s = _WorldPerPixel();
    const float dt = engine::Time::deltaTime();
    const bool fits = R - L <= W;
    // A field narrower than the screen cannot meet both limits, so panning is locked and the right
    // one is skipped below.
    if (fits) _panningLocked = true;

    if (L > 0 && L <= P) {
        _outOfLeftBoundary = true;
        // While the finger holds the view the drift waits, which gives the limit its elastic feel;
        // the hard shift below does not wait.
        if (!_isPanningScene) {
            _MoveCameraX(_clampSpeed * dt);
            _panVelocity = {};
        }
    } else if (L > P) {
        _MoveCameraX(s * (L - P));
        _panVelocity = {};
        _outOfLeftBoundary = true;
    } else {
        _outOfLeftBoundary = false;
    }

    if (!fits) {
        // The same bands mirrored: on a screen 1000 wide, a right point at 950 drifts outwards,
        // and one at 870 is shifted by 30 pixels to 900.
        if (R >= W - P && R < W) {
            _outOfRightBoundary = true;
            if (!_isPanningScene) {
                _MoveCameraX(-_clampSpeed * dt);
                _panVelocity = {};
            }
        } else if (R < W - P) {
            _MoveCameraX(-s * (W - P - R));
            _panVelocity = {};
            _outOfRightBoundary = true;
            OnCameraReachedRight.Invoke();
        } else {
            _outOfRightBoundary = false;
        }
    }
    _NotifyPan();
}

// Slows the glide in proportion to time: a frame of 0.02 s takes off 4 percent, so 0.5 becomes
// 0.48. Below 0.05 it stops. The cap at 1 keeps a frame longer than half a second from reversing
// the direction.
void CameraController::_Inertia() {
    if (Length(_panVelocity) < 0.05f) _panVelocity = {};
    if (_panVelocity.x == 0 && _panVelocity.y == 0 && _panVelocity.z == 0) return;
    const float k = std::min(1.f, 2 * engine::Time::deltaTime());
    _panVelocity = _panVelocity * (1 - k);
    if (engine::Camera* camera = MainCamera.Get())
        camera->transform().SetLocalPosition(camera->transform().localPosition() + _panVelocity);
    ClampCamera();
}

// Puts the left clamp point one padding inside the screen. With the point at -300 the shift is
// -400 pixels, which leaves it at 100, the outer end of the drift band.
void CameraController::ClampLeft() {
    engine::Camera* camera = MainCamera.Get();
    if (camera && CameraClampLeft) {
        const float L = camera->WorldToScreenPoint(CameraClampLeft->transform().position()).x;
        if (L < 0) _MoveCameraX(_WorldPerPixel() * (L - _cameraClampPadding));
    }
    if (SceneController::instance) SceneController::instance->OnUpdateScenePan();
}

void CameraController::ClampCenter() {
    engine::Camera* camera = MainCamera.Get();
    if (!camera || !CameraClampLeft || !CameraClampRight) return;
    Vector3 p = camera->transform().position();
    p.x = (CameraClampLeft->transform().position().x + CameraClampRight->transform().position().x) / 2;
    camera->transform().SetPosition(p);
}

void CameraController::OnMissionLoaded() {
    if (MenuBattle()) {
        ClampCenter();
    } else {
        // The opening slide: ClampLeft places the view at the far end of the left band, and the
        // flag makes Update call ClampCamera, which brings it in at speed 1.
        _clampSpeed = 1;
        ClampLeft();
        _outOfLeftBoundary = true;
    }
    // A lock belongs to the previous field; ClampCamera sets it again if the new one fits the
    // screen too.
    _panningLocked = false;
    _panVelocity = {};
}

void CameraController::OnMissionUnloaded() {
    if (_shakeRoutineRunning) {
        StopRoutine(_shakeRoutine);
        if (isShaking) transform().SetLocalPosition(_originalPos);
        _shakeRoutineRunning = false;
    }
    isShaking = false;
    shakeDuration = 0;
    engine::Tween::KillAll(gameObject());
    _isPanningScene = _isDraggingSceneStarted = false;
    _outOfLeftBoundary = _outOfRightBoundary = false;
    _panVelocity = {};
}

// ---- Shake, move, zoom ----

void CameraController::ShakeCamera(float amount, float duration, float delay) {
    if (MenuBattle()) return;
    shakeAmount = amount;
    shakeDuration = duration;
    _delay = delay;
    // One shake at a time, from the call to the restore: a call while one is
    // waiting or running only changes its values.
    if (_shakeRoutineRunning) return;
    _shakeRoutineRunning = true;
    _shakeRoutine = StartRoutine(_Shake());
}

// The delay is read once, so a later ShakeCamera call cannot change a wait under way. Amount and
// duration are read on each pass and can be changed while the shake runs.
engine::Routine CameraController::_Shake() {
    if (_delay > 0) {
        auto wait = engine::WaitForSeconds(_delay);
        co_await std::move(wait);
    }
    // Taken after the delay, so a move made during the wait is not undone at the end.
    _originalPos = transform().localPosition();
    isShaking = true;
    while (isShaking && shakeDuration > 0.01f) {
        // Offsets start from the rest position, not from the last frame, so the view does not
        // wander off.
        transform().SetLocalPosition(_originalPos + engine::Random::Fx().InsideUnitSphere() * shakeAmount);
        shakeDuration -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    shakeDuration = 0;
    transform().SetLocalPosition(_originalPos);
    isShaking = false;
    _shakeRoutineRunning = false;
}

void CameraController::MoveCameraToPoint(Vector3 point, float time) {
    const Vector3 here = transform().position();
    engine::Tween::Move(gameObject(), {point.x, 1.5f, here.z}, time).SetEase(engine::Ease::InOutQuart);
}

// The callbacks hold their own reference to the camera and test it, so a zoom does not depend on
// the camera outlasting it.
void CameraController::ZoomCamera(float zoomFactor, float time) {
    engine::Ref<engine::Camera> camera = MainCamera;
    engine::Tween::FloatTo(
        gameObject(), [camera] { return camera ? camera->orthographicSize : 0.f; },
        [camera](float v) {
            if (camera) camera->orthographicSize = v;
        },
        zoomFactor, time)
        .SetEase(engine::Ease::InOutQuart);
}

void CameraController::FocusCamera(Vector3 point, float time) {
    MoveCameraToPoint(point, time);
    ZoomCamera(1, time);
}

// Blocks scene drags while an interface element is dragged. The timer lifts the block after one
// second in case no end is reported, and a new start begins that second again.
void CameraController::OnBeginDragUIBehaviour() {
    _isDraggingUIBehaviour = true;
    if (!engine::Engine::TryCurrent()) return;
    auto& scheduler = engine::Engine::Current().scheduler();
    if (_uiDragTimer) scheduler.CancelTimer(_uiDragTimer);
    _uiDragTimer = scheduler.AddTimer(
        1, [this] { _isDraggingUIBehaviour = false; }, false, gameObject());
}

void CameraController::OnEndDragUIBehaviour() { _isDraggingUIBehaviour = false; }
