/*
 * Shifts a decor layer along with the main camera: Init takes the base x and subscribes to the pan
 * event, _OnPan moves the layer, OnDestroy unsubscribes.
 */
#include "game/battle/decor/RainItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/battle/stage/CameraController.h"

void RainItemCtrl::Init() {
    initialPositionX = transform().position().x;
    CameraController* camera = CameraController::instance;
    // A nonzero token means already subscribed; a second Init only takes a new base x.
    if (!camera || _panToken) return;
    _panToken = camera->OnUpdateScenePan.Add([this] { _OnPan(); });
}

void RainItemCtrl::_OnPan() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    engine::Vector3 p = transform().position();
    // Counted from the base, so pans do not add up: base 2 and camera x 5 give 7.
    p.x = initialPositionX + main->transform().position().x;
    transform().SetPosition(p);
}

void RainItemCtrl::OnDestroy() {
    if (_panToken && CameraController::instance) CameraController::instance->OnUpdateScenePan.Remove(_panToken);
    _panToken = 0;
}
