/*
 * Derives a sprite's world size, local bounds and texture coordinates from its pixel rectangle on
 * demand, so later changes to the fields take effect at once.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Zero or less falls back to 100, since size() divides by this value.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->name = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Vector2 pivot, float pixelsPerUnit) {
    // The size and name are read before the texture is moved away below.
    Rect r{0, 0, texture ? float(texture->width()) : 0.f, texture ? float(texture->height()) : 0.f};
    std::string n = texture ? texture->name() : std::string();
    return Create(std::move(texture), r, pivot, pixelsPerUnit, std::move(n));
}

Vector2 Sprite::size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

Rect Sprite::localBounds() const {
    Vector2 s = size();
    // 200 x 100 pixels at 100 per unit with a centred pivot gives (-1, -0.5, 2, 1).
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect Sprite::uvRect() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float w = float(texture->width()), h = float(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
