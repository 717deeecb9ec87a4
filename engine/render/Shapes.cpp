/*
 * Turns rectangles, ellipses and polygons into flat-coloured triangles and appends them to a draw
 * list. Triangulate works on the bare points by cutting off one convex, empty corner at a time,
 * and the add functions move vertices through the affine transform before storing them. An item
 * has to be begun before its vertices are added, and the triangles then refer to vertices by their
 * position within that item.
 */
#include "engine/render/Shapes.h"

#include <cmath>

namespace engine::shapes {
namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// A point on the border counts as inside, since a zero cross product sets neither flag; both
// windings work.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}
}  // namespace

std::vector<int> Triangulate(const std::vector<Vector2>& pts) {
    std::vector<int> out;
    const int n = int(pts.size());
    if (n < 3) return out;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 &a = pts[size_t(i)], &b = pts[size_t((i + 1) % n)];
        // Sums to twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) gives 2, and
        // listed backwards -2.
        area += a.x * b.y - b.x * a.y;
    }
    if (area == 0) return out;
    std::vector<int> ring(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ring[size_t(i)] = area > 0 ? i : n - 1 - i;  // counter-clockwise
    int guard = 0;
    while (ring.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            int ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
            Vector2 a = pts[size_t(ia)], b = pts[size_t(ib)], c = pts[size_t(ic)];
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int k : ring)
                if (k != ia && k != ib && k != ic && InTriangle(pts[size_t(k)], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            // For that square the first ear is 3, 0, 1, and the remaining ring 1, 2, 3 is added
            // after the loop.
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            cut = true;
            break;
        }
        if (!cut) break;  // self-intersecting: draw what was found
    }
    if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

void AddRect(DrawList& list, const SortKey& key, const Affine2D& m, Rect r, Color color) {
    list.BeginItem(key, nullptr);
    int a = list.AddVertex(m.Apply({r.x, r.y}), color);
    int b = list.AddVertex(m.Apply({r.xMax(), r.y}), color);
    int c = list.AddVertex(m.Apply({r.xMax(), r.yMax()}), color);
    int d = list.AddVertex(m.Apply({r.x, r.yMax()}), color);
    list.AddQuadIndices(a, b, c, d);
}

void AddEllipse(DrawList& list, const SortKey& key, const Affine2D& m, Vector2 center, Vector2 radii, Color color,
                int segments) {
    if (segments < 3) segments = 3;
    list.BeginItem(key, nullptr);
    int mid = list.AddVertex(m.Apply(center), color);
    for (int i = 0; i < segments; ++i) {
        float t = float(i) / float(segments) * 2 * math::kPi;
        list.AddVertex(m.Apply({center.x + radii.x * std::cos(t), center.y + radii.y * std::sin(t)}), color);
    }
    // The rim vertices follow the centre as 1 to segments, and the modulo closes the fan: with 3
    // segments the last triangle is 0, 3, 1.
    for (int i = 0; i < segments; ++i) list.AddTriangle(mid, 1 + i, 1 + (i + 1) % segments);
}

void AddPolygon(DrawList& list, const SortKey& key, const Affine2D& m, const std::vector<Vector2>& points,
                Color color) {
    // Done before BeginItem, so a degenerate polygon leaves no empty item behind.
    auto tris = Triangulate(points);
    if (tris.empty()) return;
    list.BeginItem(key, nullptr);
    for (auto& p : points) list.AddVertex(m.Apply(p), color);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) list.AddTriangle(tris[i], tris[i + 1], tris[i + 2]);
}

}  // namespace engine::shapes
