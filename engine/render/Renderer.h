#pragma once
// Base of everything drawn in the world: sprite, mesh, particle and skeletal
// renderers. Holds the sorting layer and order, and the visibility to the main
// camera (computed each frame after LateUpdate). Components on the same object
// that implement VisibilityReceiver hear when it changes, as do the events.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"

namespace engine {

class VisibilityReceiver {
public:
    virtual ~VisibilityReceiver() = default;
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
};

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(const std::string& name);
    int sortingLayerIndex() const { return sortingLayerIndex_; }
    int sortingOrder = 0;

    // Seen by the main camera as of the last visibility pass.
    bool isVisible() const { return visible_; }
    Event<> becameVisible;
    Event<> becameInvisible;

    // Appends this renderer's geometry in world space.
    virtual void Collect(DrawList& list) = 0;
    // World-space bounds, for visibility.
    virtual Rect WorldBounds() const = 0;

    SortKey sortKey() const;

    // Every living renderer, in creation order.
    static const std::vector<Renderer*>& All();

protected:
    void OnDisable() override;
    // Counts as seen until the next visibility pass says otherwise (no event now).
    void AssumeSeen() { visible_ = true; }

private:
    friend class RenderSystem;
    void SetVisible(bool visible);

    std::string sortingLayerName_ = "Default";
    int sortingLayerIndex_ = 0;
    bool visible_ = false;
};

// The transform's local-to-world matrix through its parents (x, y; z is ignored).
Affine2D WorldMatrix(const Transform& t);
// Bounds of a local rectangle after the matrix.
Rect TransformRect(const Affine2D& m, Rect local);
bool Overlaps(const Rect& a, const Rect& b);

}  // namespace engine
