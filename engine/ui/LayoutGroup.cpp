/*
 * Gathers the children a layout uses, measures them and writes their rectangles for the derived
 * groups. Measuring asks an enabled LayoutElement first, then a nested group, whose own measuring
 * goes further down the tree, and for the preferred size a Text last. Derived groups turn the
 * results into positions with StartOffset and SetChildAlongAxis.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
LayoutElement* Element(RectTransform* child) {
    auto* e = child->GetComponent<LayoutElement>();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}
LayoutGroup* Group(RectTransform* child) {
    auto* g = child->GetComponent<LayoutGroup>();
    return g && g->isActiveAndEnabled() ? g : nullptr;
}
float ContentPreferred(RectTransform* child, int axis) {
    if (LayoutGroup* g = Group(child)) return g->PreferredSize(axis);
    if (auto* t = child->GetComponent<Text>(); t && t->isActiveAndEnabled()) {
        Vector2 p = t->preferredSize();
        return axis == 0 ? p.x : p.y;
    }
    return 0;
}
}  // namespace

RectTransform* LayoutGroup::Rt() const { return GetComponent<RectTransform>(); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    GameObject* g = gameObject();
    for (int i = 0; i < g->childCount(); ++i) {
        GameObject* c = g->GetChild(i);
        if (!c->activeInHierarchy() || c->IsDestroying()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement does not count, so its ignoreLayout has no effect.
        if (LayoutElement* e = Element(rt); e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::ChildMin(RectTransform* child, int axis) {
    if (LayoutElement* e = Element(child)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        if (v >= 0) return v;
    }
    if (LayoutGroup* g = Group(child)) return g->MinSize(axis);
    return 0;
}

float LayoutGroup::ChildPreferred(RectTransform* child, int axis) {
    float pref = -1;
    if (LayoutElement* e = Element(child)) pref = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (pref < 0) pref = ContentPreferred(child, axis);
    // The minimum wins over a smaller preferred size: preferred 40 with minimum 60 gives 60.
    return std::max(pref, ChildMin(child, axis));
}

float LayoutGroup::ChildFlexible(RectTransform* child, int axis) {
    if (LayoutElement* e = Element(child)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    if (LayoutGroup* g = Group(child)) return g->FlexibleSize(axis);
    return 0;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The anchor's number is read as a cell of a 3 by 3 grid, row by row: 5 gives 5 % 3 = 2, so
    // 1.0 across, and 5 / 3 = 1, so 0.5 down.
    const int a = int(childAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    RectTransform* rt = Rt();
    const float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rt ? (axis == 0 ? rt->size().x : rt->size().y) : 0;
    // With 200 available, padding of 10 on each side and 100 required, 80 is left and centring
    // starts at 10 + 40 = 50. Content that is too large makes this negative, so centring lets it
    // overflow equally past both paddings.
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Vertical positions run down from the top edge. The call also replaces the child's anchors on
    // this axis.
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    const float size = axis == 0 ? child->size().x : child->size().y;
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

}  // namespace engine
