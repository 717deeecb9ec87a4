/*
 * Compares the canvas size with the last one seen on each frame and, when the whole-pixel width or
 * height differs, picks a reference resolution and a camera height from the aspect ratio.
 */
#include "game/ui/localization/ScaleWidthCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

void ScaleWidthCamera::Update() {
    const engine::Vector2 screen = engine::Canvas::screenSize();
    const int width = int(screen.x), height = int(screen.y);
    if (width == lastScreenWidth && height == lastScreenHeight) return;
    // Stored before the handler runs, because the handler reads the size from these fields.
    lastScreenWidth = width;
    lastScreenHeight = height;
    OnScreenSizeChanged();
}

void ScaleWidthCamera::OnScreenSizeChanged() {
    engine::Log::Info("OnScreenSizeChanged");
    if (lastScreenHeight <= 0) return;  // a window minimised to nothing has no aspect
    // 1920 x 1080 gives 1.78 and takes 850 x 600; 1024 x 768 gives 1.33 and takes 1000 x 750.
    const float aspect = float(lastScreenWidth) / float(lastScreenHeight);
    if (engine::Canvas* canvas = scaler.Get()) {
        if (aspect >= 2)
            canvas->SetReferenceResolution({950, 600});
        else if (aspect < 1.5f)
            canvas->SetReferenceResolution({1000, 750});
        else
            canvas->SetReferenceResolution({850, 600});
    }
    if (engine::Camera* camera = MainCamera.Get()) {
        engine::Transform& t = camera->gameObject()->transform();
        engine::Vector3 p = t.position();
        p.y = aspect < 1.5f ? 1.9f : 1.0f;
        t.SetPosition(p);
    }
}
