#pragma once
// A rain layer over the stage: it keeps its place on screen by following the
// main camera's x whenever the camera pans (not every frame).
#include "engine/core/Component.h"

class RainItemCtrl : public engine::Component {
public:
    float initialPositionX = 0.f;

    // Records the layer's world x and follows the camera's pans from now on.
    void Init();
    void OnDestroy() override;

    // The decor template "RainItem" (registered by RegisterDecorTemplates).
    static constexpr const char* kTemplate = "RainItem";

private:
    void _OnPan();
    int _panToken = 0;
};

// The decor templates the director finds by name ("RainItem").
void RegisterDecorTemplates();
