/*
 * Turns the mesh of a sibling MeshFilter into one draw list item per Collect call, transformed to
 * world space and tinted by the material. The mesh is looked up on each call, so swapping it or
 * its arrays shows at the next collection.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

const Mesh* MeshRenderer::FindMesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f && f->mesh ? f->mesh.get() : nullptr;
}

void MeshRenderer::Collect(DrawList& list) {
    const Mesh* mesh = FindMesh();
    if (!mesh || mesh->vertices.empty()) return;
    // Without a material the mesh is drawn white and untextured, with unchanged texture
    // coordinates.
    static const Material kDefault{};
    const Material& mat = material ? *material : kDefault;
    if (mat.color.a <= 0) return;
    Affine2D m = WorldMatrix(transform());
    list.BeginItem(sortKey(), mat.mainTexture);
    const size_t n = mesh->vertices.size();
    for (size_t i = 0; i < n; ++i) {
        // Short or empty uv and colour arrays are allowed: missing entries become (0, 0) and
        // white.
        Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
        Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
        list.AddVertex(m.Apply(mesh->vertices[i].xy()), c * mat.color, mat.TransformUv(uv));
    }
    const int count = int(n);
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
        int a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
        // Every mesh vertex was added in order, so mesh indices serve directly as item indices. A
        // triangle with an index out of range is dropped whole.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        list.AddTriangle(a, b, c);
    }
}

Rect MeshRenderer::WorldBounds() const {
    const Mesh* mesh = FindMesh();
    return mesh ? TransformRect(WorldMatrix(transform()), mesh->Bounds()) : Rect{};
}

}  // namespace engine
