#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

bool DrawsBefore(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;
}

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    nextSequence_ = 0;
}

void DrawList::BeginItem(const SortKey& key, TexturePtr texture) {
    Item it;
    it.key = key;
    it.texture = std::move(texture);
    it.firstVertex = int(vertices_.size());
    it.firstIndex = int(indices_.size());
    it.sequence = nextSequence_++;
    items_.push_back(std::move(it));
}

int DrawList::AddVertex(Vector2 worldPosition, Color color, Vector2 uv) {
    if (items_.empty()) BeginItem({}, nullptr);
    vertices_.push_back({worldPosition, color, uv});
    return items_.back().vertexCount++;
}

void DrawList::AddTriangle(int a, int b, int c) {
    if (items_.empty()) return;
    indices_.insert(indices_.end(), {a, b, c});
    items_.back().indexCount += 3;
}

void DrawList::AddQuadIndices(int a, int b, int c, int d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void DrawList::Sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) {
        if (DrawsBefore(x.key, y.key)) return true;
        if (DrawsBefore(y.key, x.key)) return false;
        return x.sequence < y.sequence;
    });
}

void DrawList::Submit(RenderBackend& backend, const OrthoView& view) const {
    std::vector<RenderVertex> verts;
    std::vector<int> idx;
    const Texture* batchTexture = nullptr;
    auto flush = [&] {
        if (!idx.empty())
            backend.DrawTriangles(batchTexture, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
        verts.clear();
        idx.clear();
    };
    for (const Item& it : items_) {
        if (it.indexCount == 0) continue;
        if (it.texture.get() != batchTexture) {
            flush();
            batchTexture = it.texture.get();
        }
        const int base = int(verts.size());
        for (int i = 0; i < it.vertexCount; ++i) {
            const Vertex& v = vertices_[size_t(it.firstVertex + i)];
            Vector2 d = view.WorldToDevice(v.position);
            verts.push_back({d.x, d.y, Color32::From(v.color), v.uv.x, v.uv.y});
        }
        for (int i = 0; i < it.indexCount; ++i) {
            int k = indices_[size_t(it.firstIndex + i)];
            idx.push_back(k >= 0 && k < it.vertexCount ? base + k : -1);
        }
    }
    flush();
}

}  // namespace engine
