/*
 * Builds the unit quad and measures a mesh's extent in x and y, ignoring z.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Mesh> Mesh::Quad() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->uv = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    // Vertices 0 and 1 are opposite corners, so both triangles share that diagonal and wind
    // clockwise.
    m->triangles = {0, 1, 2, 1, 0, 3};
    return m;
}

Rect Mesh::Bounds() const {
    // Without vertices there is no first point to start from.
    if (vertices.empty()) return {};
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (auto& v : vertices) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
