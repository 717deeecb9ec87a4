/*
 * Turns the chain of child positions into thin quads in world space, one for each pair of
 * neighbours. Collect emits the quads and WorldBounds reports the box around them; both read the
 * children afresh at each call, so moved children need no notification.
 */
#include "game/services/diagnostics/DrawGizmoLines.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "game/data/BuildConfig.h"

using namespace engine;

void DrawGizmoLines::Collect(DrawList& list) {
    if (BuildConfig::env != Data::ENVIRONMENT::DEVELOPMENT) return;
    GameObject* go = gameObject();
    for (int i = 0; i + 1 < go->childCount(); ++i) {
        const Vector3 a3 = go->GetChild(i)->transform().position();
        const Vector3 b3 = go->GetChild(i + 1)->transform().position();
        const Vector2 a{a3.x, a3.y}, b{b3.x, b3.y};
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Two children at the same spot have no direction, and the division below would be by
        // zero.
        if (len <= 0) continue;
        // The segment's normal, half a line width long. From (0,0) to (3,4) with width 0.04 the
        // length is 5 and n is (-0.016, 0.012).
        const Vector2 n{-dy / len * width * 0.5f, dx / len * width * 0.5f};
        shapes::AddPolygon(
            list, sortKey(), Affine2D(),
            {{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}}, color);
    }
}

Rect DrawGizmoLines::WorldBounds() const {
    const GameObject* go = gameObject();
    if (BuildConfig::env != Data::ENVIRONMENT::DEVELOPMENT || go->childCount() < 2) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < go->childCount(); ++i) {
        const Vector3 p = go->GetChild(i)->transform().position();
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Padded by a full width on each side, which covers the half width the quads reach beyond the
    // points.
    return {x0 - width, y0 - width, x1 - x0 + 2 * width, y1 - y0 + 2 * width};
}
