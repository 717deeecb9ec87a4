#pragma once
// The authoring tool's off-screen camera: renders its target texture on
// demand and hands back a copy of the pixels (box-filtered down when the
// target is supersampled).
#include "engine/core/Component.h"
#include "engine/render/Image.h"

namespace engine {
class Camera;
}

class RenderCameraCtrl : public engine::Component {
public:
    static RenderCameraCtrl* instance;
    int supersample = 1;  // target pixels per output pixel

    void Awake() override;
    void OnDestroy() override;
    engine::Camera* camera() const { return _camera; }
    // The camera's view, once, as a new image of the output size.
    engine::Image Render();

private:
    engine::Camera* _camera = nullptr;
};
