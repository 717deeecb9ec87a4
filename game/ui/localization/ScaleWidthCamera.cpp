/*
 * Polls the screen size each frame and, when it changes, picks a band by aspect and applies its
 * reference resolution to the canvas and its height to the camera. Either target may be unset and
 * is then skipped.
 */
#include "game/ui/localization/ScaleWidthCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

ScaleWidthCamera::Bands ScaleWidthCamera::Battle() {
    Bands b;
    b.wide = {{1728, 720}, 0.2f};  // at least 720 units high up to 2.4:1
    b.middle = {{1280, 720}, 0.2f};
    b.narrow = {{1280, 800}, 0.5f};
    return b;
}

const ScaleWidthCamera::Band& ScaleWidthCamera::BandFor(const Bands& bands, float aspect) {
    // Both limits belong to the wider side: exactly 2 is wide and exactly 1.5 is middle, so 1920 x
    // 1080 (about 1.78) is middle.
    if (aspect >= 2) return bands.wide;
    if (aspect < 1.5f) return bands.narrow;
    return bands.middle;
}

void ScaleWidthCamera::Update() {
    const engine::Vector2 screen = engine::Canvas::screenSize();
    const int width = int(screen.x), height = int(screen.y);
    if (width == lastScreenWidth && height == lastScreenHeight) return;
    // Stored before the early return for zero height, so restoring a minimised window counts as a
    // change and fits again.
    lastScreenWidth = width;
    lastScreenHeight = height;
    OnScreenSizeChanged();
}

void ScaleWidthCamera::OnScreenSizeChanged() {
    engine::Log::Info("OnScreenSizeChanged");
    if (lastScreenHeight <= 0) return;  // a window minimised to nothing has no aspect
    const float aspect = float(lastScreenWidth) / float(lastScreenHeight);
    const Band& band = BandFor(bands, aspect);
    if (engine::Canvas* canvas = scaler.Get()) canvas->SetReferenceResolution(band.reference);
    if (engine::Camera* camera = MainCamera.Get()) {
        engine::Transform& t = camera->gameObject()->transform();
        engine::Vector3 p = t.position();
        p.y = band.cameraHeight;
        t.SetPosition(p);
    }
}
