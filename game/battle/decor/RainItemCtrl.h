#pragma once
// A rain or leaf layer over the stage: it keeps its place on screen by
// following the main camera's x whenever the camera pans (not every frame).
#include <string>
#include <vector>

#include "engine/core/Component.h"

class RainItemCtrl : public engine::Component {
public:
    float initialPositionX = 0.f;

    // Records the layer's world x and follows the camera's pans from now on.
    void Init();
    void OnDestroy() override;

    // The decor templates (registered by RegisterDecorTemplates).
    static constexpr const char* kTemplate = "RainItem";
    static constexpr const char* kLeafTemplate = "LeafItem";
    static constexpr const char* kSmokeTemplate = "SmokeItem";

private:
    void _OnPan();
    int _panToken = 0;
};

// The decor templates the director finds by name ("RainItem", "LeafItem",
// "SmokeItem", "BirdItem"), in DecorTemplates.cpp.
void RegisterDecorTemplates();
const std::vector<std::string>& DecorTemplateNames();
