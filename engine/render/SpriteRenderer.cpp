/*
 * Emits a sprite as one textured quad, with flips applied in local space before the world matrix.
 * Without a sprite or texture, or at zero alpha, it adds nothing.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

void SpriteRenderer::Collect(DrawList& list) {
    if (!sprite || !sprite->texture || color.a <= 0) return;
    Affine2D m = WorldMatrix(transform());
    Rect r = sprite->localBounds(), uv = sprite->uvRect();
    float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
    if (flipX) {
        // Mirrors about the pivot, not the centre: a span of -0.5..1.5 becomes -1.5..0.5. Swapping
        // u turns the picture too.
        r.x = -r.xMax();
        std::swap(u0, u1);
    }
    if (flipY) {
        r.y = -r.yMax();
        std::swap(v0, v1);
    }
    list.BeginItem(sortKey(), sprite->texture);
    int a = list.AddVertex(m.Apply({r.x, r.y}), color, {u0, v0});
    int b = list.AddVertex(m.Apply({r.xMax(), r.y}), color, {u1, v0});
    int c = list.AddVertex(m.Apply({r.xMax(), r.yMax()}), color, {u1, v1});
    int d = list.AddVertex(m.Apply({r.x, r.yMax()}), color, {u0, v1});
    list.AddQuadIndices(a, b, c, d);
}

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite) return {};
    Rect r = sprite->localBounds();
    // Repeats Collect's flips so that bounds match the drawn quad when the pivot is off-centre.
    if (flipX) r.x = -r.xMax();
    if (flipY) r.y = -r.yMax();
    return TransformRect(WorldMatrix(transform()), r);
}

}  // namespace engine
