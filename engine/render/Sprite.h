#pragma once
// A sprite: a region of a texture with a pivot, sized in world units at
// pixelsPerUnit (100 by default, as the game's sheets are made).
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    TexturePtr texture;
    Rect rect;                  // pixels; origin at the texture's bottom-left corner
    Vector2 pivot{0.5f, 0.5f};  // normalised inside rect; (0.5, 0.5) is the centre
    float pixelsPerUnit = 100;
    std::string name;

    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100, std::string name = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

    // Size in world units.
    Vector2 size() const;
    // Local rectangle in world units, the pivot at the origin.
    Rect localBounds() const;
    // The region in texture coordinates (0..1, v up).
    Rect uvRect() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
