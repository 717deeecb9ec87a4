#pragma once
// Children in a grid of equal cells, filled row by row from the upper left.
// The column count is fixed, follows a fixed row count, or (Flexible) is as
// many cells as fit the width.
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    void Arrange() override;

private:
    int Columns(int count) const;
};

}  // namespace engine
