#pragma once
// A renderer that draws nothing: a small box whose visibility to the main
// camera the VisibilityReceivers on its object hear. Enabled, it counts as
// seen, so a probe that starts out of view is told so at the next pass.
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

class VisibilityProbe : public Renderer {
public:
    Vector2 size{0.1f, 1.f};  // world units, centred on the object

    void OnEnable() override { AssumeSeen(); }
    void Collect(DrawList&) override {}
    Rect WorldBounds() const override {
        const Vector3 p = transform().position();
        return {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
    }
};

}  // namespace engine
