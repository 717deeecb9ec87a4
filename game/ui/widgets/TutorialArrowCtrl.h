#pragma once
// The tutorial's pointing arrow (and the drag hint, the same component at
// angle 0). Each frame it stands 0.5 world units beside its target on the side
// that `angle` names (0 above, 90 left, 180 below, -90 right) and points at
// it. A target on the interface is followed in canvas space, just beyond its
// edge (half a unit counting as 50 canvas units); a target in the world
// through the main camera.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class RectTransform;
class UiImage;
}  // namespace engine

class TutorialArrowCtrl : public engine::Component {
public:
    engine::Ref<engine::GameObject> Arrow;             // the visible child
    engine::Ref<engine::RectTransform> RectTransform;  // its own rectangle
    float angle = 0;

    // Hides the arrow until the next frame places it beside the target.
    void SetTarget(engine::GameObject* target);
    void SetAngle(float angle);
    engine::GameObject* target() const { return _target.Get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    void _PickArt();
    engine::Ref<engine::GameObject> _target;
    float _bob = 0;
};
