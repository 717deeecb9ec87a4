/*
 * Publishes the latest woken instance through a static pointer and renders its camera into an
 * image on request.
 */
#include "game/render/RenderCameraCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

RenderCameraCtrl* RenderCameraCtrl::instance = nullptr;

void RenderCameraCtrl::Awake() {
    instance = this;
    _camera = gameObject()->GetComponent<engine::Camera>();
}

void RenderCameraCtrl::OnDestroy() {
    // A newer instance may already hold the pointer, and it must keep it.
    if (instance == this) instance = nullptr;
}

engine::Image RenderCameraCtrl::Render() {
    // An empty image tells the caller that nothing was rendered.
    if (!_camera || !_camera->targetTexture || !_camera->Render()) return {};
    const engine::Image& img = _camera->targetTexture->image();
    return supersample > 1 ? img.Downsampled(supersample) : img;
}
