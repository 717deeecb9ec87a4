#pragma once
// A row or a column of children with spacing. With childControl a child's
// size is set from its min / preferred / flexible sizes (space beyond the
// preferred sizes goes to flexible children, forceExpand makes every child
// flexible); without it the child keeps its size and is only placed.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    float MinSize(int axis) const override { return Calc(axis).min; }
    float PreferredSize(int axis) const override { return Calc(axis).preferred; }
    float FlexibleSize(int axis) const override { return Calc(axis).flexible; }
    void Arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes ChildSizes(RectTransform* child, int axis) const;
    Sizes Calc(int axis) const;
    void ArrangeAxis(int axis);
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
