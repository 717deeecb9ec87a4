/*
 * Lays children in one line, working on each axis separately. ChildSizes gives a child's min,
 * preferred and flexible sizes, Calc sums them along the line or takes the largest across it, and
 * ArrangeAxis uses both to place the children. A nested group reports its Calc result to its
 * parent through ChildMin, ChildPreferred and ChildFlexible.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child,
                                                                                   int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes s;
    if (!control) {
        s.min = s.preferred = axis == 0 ? child->size().x : child->size().y;
    } else {
        s.min = ChildMin(child, axis);
        s.preferred = ChildPreferred(child, axis);
        s.flexible = ChildFlexible(child, axis);
    }
    // An uncontrolled child also takes a share of the surplus this way, as a larger slot around it
    // and not as a larger size.
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Calc(int axis) const {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // True on the axis across the line: x for a column, y for a row.
    const bool alongOther = vertical_ ^ (axis == 1);
    Sizes total{pad, pad, 0};
    auto children = LayoutChildren();
    for (RectTransform* c : children) {
        Sizes s = ChildSizes(c, axis);
        if (alongOther) {
            total.min = std::max(s.min + pad, total.min);
            total.preferred = std::max(s.preferred + pad, total.preferred);
            total.flexible = std::max(s.flexible, total.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    if (!alongOther && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    ArrangeAxis(0);
    ArrangeAxis(1);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(int axis) {
    RectTransform* rt = Rt();
    if (!rt) return;
    const float size = axis == 0 ? rt->size().x : rt->size().y;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool alongOther = vertical_ ^ (axis == 1);
    const float align = AlignmentOnAxis(axis);
    auto children = LayoutChildren();
    if (alongOther) {
        const float inner = size - pad;
        for (RectTransform* c : children) {
            Sizes s = ChildSizes(c, axis);
            // A child takes the inner space up to its preferred size, or beyond it if flexible:
            // with 180 inside, min 50 and preferred 120 it gets 120, or 180 when flexible.
            // ChildPreferred keeps preferred at or above min, which the clamp relies on.
            const float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                const float own = axis == 0 ? c->size().x : c->size().y;
                SetChildAlongAxis(c, axis, start + (required - own) * align);
            }
        }
        return;
    }
    const Sizes total = Calc(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    const float surplus = size - total.preferred;
    // Surplus is shared by flexible weight: 100 left over and a flexible total of 2 give 50 per
    // unit.
    if (surplus > 0) {
        // With nothing flexible the line is aligned as one block. StartOffset adds the padding
        // itself, so it is taken out here.
        if (total.flexible == 0) pos = StartOffset(axis, total.preferred - pad);
        else flexMultiplier = surplus / total.flexible;
    }
    float lerp = 0;
    // Below the preferred total the children shrink together: min 100, preferred 300 and size 200
    // give 0.5, so each lands halfway between its min and preferred.
    if (total.min != total.preferred) lerp = math::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* c : children) {
        Sizes s = ChildSizes(c, axis);
        float childSize = math::Lerp(s.min, s.preferred, lerp) + s.flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            const float own = axis == 0 ? c->size().x : c->size().y;
            SetChildAlongAxis(c, axis, pos + (childSize - own) * align);
        }
        pos += childSize + spacing;
    }
}

}  // namespace engine
