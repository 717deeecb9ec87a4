#pragma once
// One frame's geometry in world space, gathered from every renderer, sorted
// into draw order and sent to a backend through a view:
//   sorting layer (in the defined order), then order in layer, then farther z
//   first (larger z is farther from the camera), then submission order.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/OrthoView.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct SortKey {
    int layer = 0;  // index from SortingLayers
    int order = 0;  // order in layer
    float z = 0;    // world z
};

// True when a is drawn before b (submission order breaks ties).
bool DrawsBefore(const SortKey& a, const SortKey& b);

class DrawList {
public:
    struct Vertex {
        Vector2 position;  // world
        Color color;
        Vector2 uv;
    };
    struct Item {
        SortKey key;
        TexturePtr texture;  // kept alive until the list is cleared
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;
        std::uint64_t sequence = 0;
    };

    void Clear();
    // Starts an item; following vertices and indices belong to it. Indices are
    // relative to the item's first vertex.
    void BeginItem(const SortKey& key, TexturePtr texture);
    int AddVertex(Vector2 worldPosition, Color color, Vector2 uv = {});
    void AddTriangle(int a, int b, int c);
    // Two triangles over vertices a b c d given around the quad.
    void AddQuadIndices(int a, int b, int c, int d);

    void Sort();
    // Draws every item (sorted or not) through the view; consecutive items
    // with the same texture go to the backend in one call.
    void Submit(RenderBackend& backend, const OrthoView& view) const;

    const std::vector<Item>& items() const { return items_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }

private:
    std::vector<Item> items_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace engine
