#pragma once
// The battle camera: a side-view orthographic camera panned by dragging, with
// inertia and elastic limits at the stage's clamp points. Touches become a pan,
// a ground tap (with the hit point), a drag of a readied battlefield item
// forwarded to the director, or nothing while over the interface. It also
// slides in at the start of a battle, shakes, moves and zooms.
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class CameraController : public engine::Component {
public:
    struct CameraEvent {
        engine::Vector3 point;
    };

    static CameraController* instance;

    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::GameObject> CameraClampLeft, CameraClampRight;
    static constexpr float kInf = std::numeric_limits<float>::infinity();
    const engine::Vector3 positiveInfinityVector{kInf, kInf, kInf};

    engine::Event<const CameraEvent&> OnTapGround;
    engine::Event<> OnUpdateScenePan;
    engine::Event<> OnCameraReachedRight;

    bool dragAndDropSceneItem = false;

    float shakeAmount = 5;
    float shakeDuration = 1;
    bool isShaking = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void OnMissionLoaded();
    // Ends what the battle started: a shake (the view returns to rest), moves and zooms.
    void OnMissionUnloaded();
    void SetClamps(engine::GameObject* left, engine::GameObject* right);
    void ClampCamera();
    void ClampLeft();
    void ClampCenter();
    void StopMoveCameraToMission() { _outOfLeftBoundary = false; }

    void ShakeCamera() { ShakeCamera(0.1f, 0.5f, 0); }
    void ShakeCamera(float delay) { ShakeCamera(0.1f, 0.5f, delay); }
    void ShakeCamera(float amount, float duration, float delay);
    void MoveCameraToPoint(engine::Vector3 point, float time);
    void ZoomCamera(float zoomFactor, float time);
    void FocusCamera(engine::Vector3 point, float time);

    void OnBeginDragUIBehaviour();
    void OnEndDragUIBehaviour();
    bool IsUsingUI() const;

    // The ground point under a screen point (bottom-left pixels), or the
    // no-hit value.
    engine::Vector3 RaycastGround(engine::Vector2 screenPoint) const;
    // The mask of the ground colliders' layer "RaycastCollider" (named on first use).
    static int RaycastLayerMask();

    // Read by tests and the overlay.
    bool panningLocked() const { return _panningLocked; }
    bool isPanningScene() const { return _isPanningScene; }
    bool outOfLeftBoundary() const { return _outOfLeftBoundary; }
    bool outOfRightBoundary() const { return _outOfRightBoundary; }
    engine::Vector3 panVelocity() const { return _panVelocity; }
    float clampSpeed() const { return _clampSpeed; }
    bool isDraggingUIBehaviour() const { return _isDraggingUIBehaviour; }
    static constexpr float kDragStartDistance = 0.2f;
    static constexpr float cameraClampPadding = 100;

private:
    void _ProcessTap();
    void _ProcessDrag();
    void _Pan(engine::Vector3 point);
    void _Inertia();
    void _NotifyPan();
    void _MoveCameraX(float dx);
    float _WorldPerPixel() const;
    bool _PointerOverUi(int excludedLayer) const;
    engine::Routine _Shake();

    float _clampSpeed = 10;
    float _cameraClampPadding = cameraClampPadding;
    engine::Vector3 _tapRaycastStartPosition{};
    engine::Vector3 _previousDragPoint{};
    engine::Vector3 _panVelocity{};
    bool _isPanningScene = false;
    bool _isDraggingSceneStarted = false;
    bool _panningLocked = false;
    bool _isDraggingUIBehaviour = false;
    int _previousTouchCount = 0;
    bool _touchCountChanged = false;
    engine::Vector2 _touchPosition{};
    bool _canDragScene = false;
    bool _outOfLeftBoundary = false;
    bool _outOfRightBoundary = false;
    float _delay = 0;
    engine::Vector3 _originalPos{};
    bool _shakeRoutineRunning = false;
    engine::RoutineHandle _shakeRoutine{};
    engine::TimerHandle _uiDragTimer{};
};
