#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

bool DrawsBefore(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    // Larger z first: at equal layer and order, z 5 is drawn before z 2, which then covers it.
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
    // Vertices added before any BeginItem get an untextured item with the default key. The
    // returned index counts from the item's first vertex, as AddTriangle expects.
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
    // Items go into batches of one texture. An item may join an earlier batch of
    // its texture when no batch after that one touches its device bounds: items
    // that overlap keep their order, and the order of items that share no pixel
    // does not change what is drawn, so atlases interleaved by depth still draw
    // in a few calls.
    struct Batch {
        const Texture* texture = nullptr;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // device bounds of its items, 1 px wider
        std::vector<RenderVertex> verts;
        std::vector<int> idx;
    };
    constexpr size_t kLookBack = 16;
    std::vector<Batch> batches;
    std::vector<Vector2> device;  // the item's vertices on the device, for its bounds and its batch
    for (const Item& it : items_) {
        if (it.indexCount == 0 || it.vertexCount == 0) continue;
        const Texture* texture = it.texture.get();
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const size_t first = size_t(it.firstVertex);
        device.clear();
        for (int i = 0; i < it.vertexCount; ++i) {
            const Vector2 d = view.WorldToDevice(vertices_[first + size_t(i)].position);
            device.push_back(d);
            if (i == 0 || d.x < x0) x0 = d.x;
            if (i == 0 || d.x > x1) x1 = d.x;
            if (i == 0 || d.y < y0) y0 = d.y;
            if (i == 0 || d.y > y1) y1 = d.y;
        }
        x0 -= 1, y0 -= 1, x1 += 1, y1 += 1;
        Batch* into = nullptr;
        // NaN bounds compare false everywhere: such an item only joins the last batch.
        const bool finite = x0 == x0 && y0 == y0 && x1 == x1 && y1 == y1;
        for (size_t k = batches.size(), seen = 0; k-- > 0 && seen < kLookBack; ++seen) {
            Batch& b = batches[k];
            if (b.texture == texture) {
                into = &b;
                break;
            }
            const bool apart = finite && (x1 < b.x0 || b.x1 < x0 || y1 < b.y0 || b.y1 < y0);
            if (!apart) break;
        }
        if (!into) {
            batches.emplace_back();
            into = &batches.back();
            into->texture = texture;
            into->x0 = x0, into->y0 = y0, into->x1 = x1, into->y1 = y1;
        } else {
            into->x0 = std::min(into->x0, x0), into->y0 = std::min(into->y0, y0);
            into->x1 = std::max(into->x1, x1), into->y1 = std::max(into->y1, y1);
        }
        const int base = int(into->verts.size());
        for (int i = 0; i < it.vertexCount; ++i) {
            const Vertex& v = vertices_[first + size_t(i)];
            const Vector2 d = device[size_t(i)];
            into->verts.push_back({d.x, d.y, Color32::From(v.color), v.uv.x, v.uv.y});
        }
        for (int i = 0; i < it.indexCount; ++i) {
            int k = indices_[size_t(it.firstIndex + i)];
            into->idx.push_back(k >= 0 && k < it.vertexCount ? base + k : -1);
        }
    }
    for (const Batch& b : batches)
        if (!b.idx.empty())
            backend.DrawTriangles(b.texture, b.verts.data(), int(b.verts.size()), b.idx.data(), int(b.idx.size()));
}

}  // namespace engine
