#pragma once
// Turns interface draw commands into coloured, textured triangles in canvas
// screen space (origin bottom-left, y up), clipped on the CPU to the command's
// clip rectangle (and, for filled images, to the filled part), so a backend
// needs nothing but triangles. Rounded panels are fans with arcs at the
// corners and a vertical shade; a radial fill is a fan cut along the sweep.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

struct UiVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

class UiTessellator {
public:
    // Appends the command's triangles. uv is the texture region the command's
    // rectangle maps to (the sprite's region, a raw image's uv rect, or 0..1).
    static void Tessellate(const UiDrawCommand& command, Rect uv, UiMesh& out);

    // Pieces, exposed for tests and for other tools.
    static std::vector<Vector2> RoundedRectOutline(Rect r, float radius);
    // Polygon (convex, fan order) clipped to a rectangle.
    static std::vector<UiVertex> ClipPolygon(const std::vector<UiVertex>& poly, Rect clip);
};

}  // namespace engine
