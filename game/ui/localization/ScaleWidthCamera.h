#pragma once
// Fits the interface and the camera to the screen's shape: on the first frame
// and whenever the screen size changes (a rotation), the interface scaler
// takes a reference resolution by aspect (950 x 600 from 2:1, 1000 x 750 below
// 1.5:1, 850 x 600 between) and the main camera stands at height 1.9 on
// near-square screens, 1.0 otherwise. A scene sets its own values per band
// (`Battle()`: the main scene's window canvas and battle camera).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

class ScaleWidthCamera : public engine::Component {
public:
    // What one band of aspects gets: the scaler's reference and the camera's world y.
    struct Band {
        engine::Vector2 reference;
        float cameraHeight = 1;
    };
    struct Bands {
        Band wide{{950, 600}, 1.0f};     // aspect 2 and above
        Band middle{{850, 600}, 1.0f};   // from 1.5 to 2
        Band narrow{{1000, 750}, 1.9f};  // below 1.5
    };
    // The main scene's values: the battle overlay and the windows are laid out
    // for 1280 x 720, and the camera frames the three lanes between the
    // overlay's top strip and its bottom row.
    static Bands Battle();
    // The band of an aspect (width / height).
    static const Band& BandFor(const Bands& bands, float aspect);

    engine::Ref<engine::Canvas> scaler;
    engine::Ref<engine::Camera> MainCamera;
    Bands bands;
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;

    void Update() override;
    void OnScreenSizeChanged();
};
