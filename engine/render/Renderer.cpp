/*
 * Keeps a registry of living renderers, tracks whether each is seen, and supplies the 2D matrix
 * and rectangle helpers used for bounds. Constructor and destructor maintain the registry, which
 * RenderSystem copies before walking it. SetVisible notifies on a change: the renderer's own event
 * fires first, then the receivers on the same object are called.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SortingLayers.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
}  // namespace

Renderer::Renderer() { Registry().push_back(this); }

Renderer::~Renderer() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::SetSortingLayerName(const std::string& name) {
    sortingLayerName_ = name;
    sortingLayerIndex_ = SortingLayers::IndexOf(name);
}

SortKey Renderer::sortKey() const {
    // The layer list may have been redefined since the name was set.
    return {SortingLayers::IndexOf(sortingLayerName_), sortingOrder, transform().position().z};
}

void Renderer::OnDisable() { SetVisible(false); }

void Renderer::SetVisible(bool visible) {
    // Repeated calls with the same state stay silent, so disabling an unseen renderer sends
    // nothing.
    if (visible == visible_) return;
    visible_ = visible;
    if (visible) becameVisible.Invoke();
    else becameInvisible.Invoke();
    if (!gameObject()) return;
    std::vector<Component*> peers;
    gameObject()->GetComponents<Component>(peers);
    for (Component* c : peers)
        if (auto* r = dynamic_cast<VisibilityReceiver*>(c)) {
            if (visible) r->OnBecameVisible();
            else r->OnBecameInvisible();
        }
}

Affine2D WorldMatrix(const Transform& t) {
    Affine2D m;
    for (const Transform* p = &t; p; p = p->parent()) {
        Vector3 pos = p->localPosition(), s = p->localScale();
        // Parents multiply from the left, so a point goes through the child's transform first and
        // the root's last.
        m = Affine2D::TRS({pos.x, pos.y}, p->localRotationZ(), {s.x, s.y}) * m;
    }
    return m;
}

Rect TransformRect(const Affine2D& m, Rect r) {
    Vector2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.x, r.yMax()}),
                    m.Apply({r.xMax(), r.yMax()})};
    // All four corners are compared because a rotation can make any of them the extreme, and a
    // negative scale swaps them.
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Inclusive, so rectangles that only touch count as overlapping, and one of zero size can
    // still be seen.
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

}  // namespace engine
