#pragma once
// A small triangle mesh: positions, texture coordinates, vertex colours and
// triangles. Texture coordinates and colours may be replaced at any time (the
// sheet renderers swap the four uvs of their quad to change frames).
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // empty: white
    std::vector<int> triangles;

    // The unit quad centred on the origin: vertices (-0.5,-0.5), (0.5,0.5),
    // (0.5,-0.5), (-0.5,0.5); triangles (0,1,2), (1,0,3); uvs (0,0), (1,1), (1,0), (0,1).
    static std::shared_ptr<Mesh> Quad();

    void SetUVs(std::vector<Vector2> uvs) { uv = std::move(uvs); }
    void SetColors(std::vector<Color> c) { colors = std::move(c); }
    void SetColor(Color c) { colors.assign(vertices.size(), c); }
    // Local bounds of the vertices (x, y).
    Rect Bounds() const;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
