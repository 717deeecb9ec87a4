#pragma once
// Flat-coloured shapes as triangles in a draw list: rectangles, ellipses and
// simple polygons (convex or not; ear clipping), each placed by an affine transform.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"

namespace engine::shapes {

// Triangles (index triples) for a simple polygon, either winding. Empty when it is degenerate.
std::vector<int> Triangulate(const std::vector<Vector2>& points);

// Each starts its own draw-list item with the given key and no texture.
void AddRect(DrawList& list, const SortKey& key, const Affine2D& m, Rect r, Color color);
void AddEllipse(DrawList& list, const SortKey& key, const Affine2D& m, Vector2 center, Vector2 radii, Color color,
                int segments = 28);
void AddPolygon(DrawList& list, const SortKey& key, const Affine2D& m, const std::vector<Vector2>& points, Color color);

}  // namespace engine::shapes
