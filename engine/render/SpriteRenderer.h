#pragma once
// Draws a sprite at its object: tinted by colour, mirrored by flipX/flipY (or
// by a negative scale), sorted by layer and order.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    void Collect(DrawList& list) override;
    Rect WorldBounds() const override;
};

}  // namespace engine
