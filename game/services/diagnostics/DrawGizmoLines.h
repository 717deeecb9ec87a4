#pragma once
// A layout aid: joins its children with lines, each to the next in child
// order. Drawn only in a development run.
#include "engine/render/Renderer.h"

class DrawGizmoLines : public engine::Renderer {
public:
    engine::Color color{1, 235 / 255.0f, 4 / 255.0f, 1};
    float width = 0.04f;  // world units

    void Collect(engine::DrawList& list) override;
    engine::Rect WorldBounds() const override;
};
