/*
 * Resizes the rectangle on each constrained axis from its layout measurements, horizontal first,
 * so the vertical measurement is taken with the new width already set on the rectangle.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        FitMode m = axis == 0 ? horizontalFit : verticalFit;
        if (m == FitMode::Unconstrained) continue;
        float v = m == FitMode::MinSize ? LayoutGroup::ChildMin(rt, axis) : LayoutGroup::ChildPreferred(rt, axis);
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, v);
    }
}

}  // namespace engine
