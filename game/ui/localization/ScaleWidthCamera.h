#pragma once
// Fits the interface and the camera to the screen's shape: on the first frame
// and whenever the screen size changes (a rotation), the interface scaler
// takes a reference resolution by aspect (950 x 600 from 2:1, 1000 x 750 below
// 1.5:1, 850 x 600 between) and the main camera stands at height 1.9 on
// near-square screens, 1.0 otherwise.
#include "engine/core/Component.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

class ScaleWidthCamera : public engine::Component {
public:
    engine::Ref<engine::Canvas> scaler;
    engine::Ref<engine::Camera> MainCamera;
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;

    void Update() override;
    void OnScreenSizeChanged();
};
