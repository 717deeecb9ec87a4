#pragma once
// Base of the layout groups: arranges the active children of its object inside
// its rectangle less padding, aligned by childAlignment. Children's sizes come
// from their LayoutElement, a layout group of their own, or their text; an
// uncontrolled child keeps its own size. Layout runs every frame before
// drawing; LayoutRebuilder::ForceRebuildLayoutImmediate runs it at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes including padding, in canvas units, along an axis (0 x, 1 y).
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int /*axis*/) const { return 0; }
    // Places and sizes the children.
    virtual void Arrange() = 0;

    // Children that take part in the layout.
    std::vector<RectTransform*> LayoutChildren() const;

    // What layout reads from any element.
    static float ChildMin(RectTransform* child, int axis);
    static float ChildPreferred(RectTransform* child, int axis);
    static float ChildFlexible(RectTransform* child, int axis);

protected:
    float StartOffset(int axis, float requiredWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    RectTransform* Rt() const;
};

}  // namespace engine
