#pragma once
// Walks the interface trees in draw order (canvases by sorting order, then
// depth first in sibling order), carrying canvas-group alpha and raycast
// blocking, the intersected clip rectangles and each element's screen frame
// (placed once from its parent's, not recomputed up the tree per graphic).
// Used to draw and to raycast.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::uiwalk {

struct State {
    UiDrawState draw;
    bool raycasts = true;
    // The frame of the object being visited, when it has a rectangle.
    bool hasFrame = false;
    RectTransform::Frame frame;
};

inline Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

template <typename F>
void Visit(GameObject* g, State s, F& f) {
    if (!g->activeInHierarchy() || g->IsDestroying()) return;
    // A child of an object without a rectangle is placed as a root.
    const RectTransform::Frame* parentFrame = s.hasFrame ? &s.frame : nullptr;
    if (auto* rt = g->GetComponent<RectTransform>()) {
        // Only an element placed as a root takes its size from its own canvas.
        s.frame = rt->FrameUnder(parentFrame, parentFrame ? nullptr : g->GetComponent<Canvas>());
        s.hasFrame = true;
    } else {
        s.hasFrame = false;
    }
    if (auto* group = g->GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
        if (group->ignoreParentGroups) {
            s.draw.alpha = group->alpha;
            s.raycasts = group->blocksRaycasts;
        } else {
            s.draw.alpha *= group->alpha;
            s.raycasts = s.raycasts && group->blocksRaycasts;
        }
    }
    if (auto* mask = g->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
        if (s.hasFrame) {
            Rect r = s.frame.worldRect();
            s.draw.clip = s.draw.clipped ? Intersect(s.draw.clip, r) : r;
            s.draw.clipped = true;
        }
    }
    for (auto& c : g->components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (graphic && graphic->isActiveAndEnabled() && !graphic->IsDestroying()) f(*graphic, s);
    }
    for (int i = 0; i < g->childCount(); ++i) Visit(g->GetChild(i), s, f);
}

// f(Graphic&, const State&) for every active graphic, in draw order.
template <typename F>
void WalkAll(F&& f) {
    for (Canvas* c : Canvas::ActiveRootCanvases()) {
        State s;
        s.draw.scale = c->scaleFactor();
        GameObject* above = c->gameObject()->parent();
        if (RectTransform* prt = above ? above->GetComponent<RectTransform>() : nullptr) {
            s.frame = prt->frame();
            s.hasFrame = true;
        }
        Visit(c->gameObject(), s, f);
    }
}

}  // namespace engine::uiwalk
