/*
 * Sizes and places a layout group's children in equal cells. Columns() picks the column count for
 * both measuring and placing, and the row count follows from it and the number of children. In
 * Flexible mode the count depends on the element's current width, so the height asked for is only
 * right once the width has been settled.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::Columns(int n) const {
    const int k = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount: return k;
        // Rounds up so that no child is left over: 5 children in 2 rows need (5 + 1) / 2 = 3
        // columns.
        case GridConstraint::FixedRowCount: return std::max(1, (n + k - 1) / k);
        case GridConstraint::Flexible: {
            RectTransform* rt = Rt();
            const float width = rt ? rt->size().x : 0;
            // A row of c cells has only c - 1 gaps, so one spacing is added to the width before
            // dividing: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001
            // keeps an exact fit from losing a column to float rounding.
            return std::max(
                1, int(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        }
    }
    return 1;
}

float GridLayoutGroup::MinSize(int axis) const { return PreferredSize(axis); }

float GridLayoutGroup::PreferredSize(int axis) const {
    const int n = int(LayoutChildren().size());
    int cols;
    if (axis == 0) {
        // The preferred width can't depend on the current width, so a near-square grid is assumed:
        // 5 children ask for 3 columns.
        if (constraint == GridConstraint::Flexible) cols = std::max(1, int(std::ceil(std::sqrt(double(n)))));
        else cols = Columns(n);
        return padding.horizontal() + cellSize.x * float(cols) + spacing.x * float(std::max(0, cols - 1));
    }
    cols = Columns(n);
    const int rows = constraint == GridConstraint::FixedRowCount ? std::max(1, constraintCount) : (n + cols - 1) / cols;
    return padding.vertical() + cellSize.y * float(rows) + spacing.y * float(std::max(0, rows - 1));
}

void GridLayoutGroup::Arrange() {
    auto children = LayoutChildren();
    const int n = int(children.size());
    if (n == 0) return;
    // Capping at n makes StartOffset align the cells really used: 3 children with 5 fixed columns
    // are aligned as a block 3 wide. The clamp needs n of at least 1, hence the early return
    // above.
    const int cols = std::clamp(Columns(n), 1, n);
    const int rows = (n + cols - 1) / cols;
    const float reqX = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    const float reqY = float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    const float x0 = StartOffset(0, reqX), y0 = StartOffset(1, reqY);
    for (int i = 0; i < n; ++i) {
        const int cx = i % cols, cy = i / cols;
        SetChildAlongAxis(children[size_t(i)], 0, x0 + (cellSize.x + spacing.x) * float(cx), cellSize.x);
        SetChildAlongAxis(children[size_t(i)], 1, y0 + (cellSize.y + spacing.y) * float(cy), cellSize.y);
    }
}

}  // namespace engine
