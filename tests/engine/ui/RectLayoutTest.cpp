// Anchors, pivots, canvas scaling and layout groups.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/SafeAreaFitter.h"

using namespace uitest;

namespace {

// One row of the table, filled by position, so the field order must match the initialisers below.
// Anchors and pivot are fractions, position and size are canvas units before scaling, and expected
// has its origin at the bottom left of the screen.
struct PlacementCase {
    const char* what;
    Vector2 screen, reference;
    float match;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // screen pixels
};

// Joins the fixture with a parameter, so each case runs in its own engine with its own canvas.
class PlacementTable : public UiTest, public ::testing::WithParamInterface<PlacementCase> {};

// Builds one element straight under the canvas and checks its final pixels, so canvas scale,
// anchors, pivot and size are tested together.
TEST_P(PlacementTable, ScreenRectangle) {
    const PlacementCase& c = GetParam();
    Canvas* canvas = MakeCanvas(c.screen, c.reference, c.match);
    RectTransform* rt = MakeRect("E", canvas->gameObject(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    ExpectRect(rt->worldRect(), c.expected, 0.05f);
    // The pivot sits where the rectangle says it does.
    Rect r = rt->worldRect();
    // For the top-right case at match width, pivot {1, 1} on {1380, 780, 200, 100} must give the
    // position (1580, 880), the rectangle's upper right corner.
    EXPECT_NEAR(rt->position().x, r.x + r.width * c.pivot.x, 0.05f);
    EXPECT_NEAR(rt->position().y, r.y + r.height * c.pivot.y, 0.05f);
}

// The canvas scale for a 1600 x 900 screen over 800 x 600 at match 0.5, about 1.732: 10 units
// become 17.3 pixels and 100 units 173.2.
const float kSqrt3 = std::sqrt(3.f);  // 2^((log2 2 + log2 1.5) / 2)

// With match 0 the scale is the width ratio, with match 1 the height ratio. For 1600 x 900 over
// 800 x 600 these are 2 and 1.5, so the same top-right element ends at x = 1600 - 20 - 200 = 1380
// or 1600 - 15 - 150 = 1435. In the stretched case the canvas is 800 x 450 units and the size is
// added to the anchor span: 800 - 40 = 760 units, or 1520 pixels. Tests are named by position from
// case0, so inserting a row renames those after it.
INSTANTIATE_TEST_SUITE_P(Canvas, PlacementTable,
                         ::testing::Values(PlacementCase{"centre, reference size",
                                                         {800, 600},
                                                         {800, 600},
                                                         0,
                                                         {.5f, .5f},
                                                         {.5f, .5f},
                                                         {.5f, .5f},
                                                         {0, 0},
                                                         {100, 50},
                                                         {350, 275, 100, 50}},
                                           PlacementCase{"centre, double size",
                                                         {1600, 1200},
                                                         {800, 600},
                                                         0,
                                                         {.5f, .5f},
                                                         {.5f, .5f},
                                                         {.5f, .5f},
                                                         {0, 0},
                                                         {100, 50},
                                                         {700, 550, 200, 100}},
                                           PlacementCase{"top-right, wide, match width",
                                                         {1600, 900},
                                                         {800, 600},
                                                         0,
                                                         {1, 1},
                                                         {1, 1},
                                                         {1, 1},
                                                         {-10, -10},
                                                         {100, 50},
                                                         {1380, 780, 200, 100}},
                                           PlacementCase{"top-right, wide, match height",
                                                         {1600, 900},
                                                         {800, 600},
                                                         1,
                                                         {1, 1},
                                                         {1, 1},
                                                         {1, 1},
                                                         {-10, -10},
                                                         {100, 50},
                                                         {1435, 810, 150, 75}},
                                           PlacementCase{"bottom-left, wide, half match",
                                                         {1600, 900},
                                                         {800, 600},
                                                         0.5f,
                                                         {0, 0},
                                                         {0, 0},
                                                         {0, 0},
                                                         {10, 10},
                                                         {100, 100},
                                                         {10 * kSqrt3, 10 * kSqrt3, 100 * kSqrt3, 100 * kSqrt3}},
                                           PlacementCase{"stretched with offsets, wide",
                                                         {1600, 900},
                                                         {800, 600},
                                                         0,
                                                         {0, 0},
                                                         {1, 1},
                                                         {.5f, .5f},
                                                         {-10, -10},
                                                         {-40, -60},
                                                         {20, 40, 1520, 780}},
                                           PlacementCase{"pivot corner, other reference",
                                                         {2000, 1500},
                                                         {1000, 750},
                                                         0,
                                                         {.25f, .5f},
                                                         {.25f, .5f},
                                                         {0, 0},
                                                         {5, 5},
                                                         {40, 40},
                                                         {510, 760, 80, 80}},
                                           PlacementCase{"bottom stripe, tall screen",
                                                         {600, 1200},
                                                         {1000, 750},
                                                         0,
                                                         {0, 0},
                                                         {1, 0},
                                                         {.5f, 0},
                                                         {0, 20},
                                                         {0, 100},
                                                         {0, 12, 600, 60}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The canvas scale is 1 here, so units equal pixels and only the parent's own scale matters.
TEST_F(UiTest, NestedScaleAndOffsets) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("P", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100});
    parent->SetLocalScale({2, 2});
    RectTransform* child = MakeRect("C", parent->gameObject(), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50});
    // The parent covers x 200..600 and y 200..400 once doubled. The child's pivot sits on its
    // lower right corner (600, 200), and its 50 units become 100 pixels going left and up.
    ExpectRect(child->worldRect(), {500, 200, 100, 100});
    // Local points are measured from the pivot with the scale divided out: (550 - 600, 250 - 200)
    // / 2 = (-25, 25).
    Vector2 local = child->WorldToLocal({550, 250});
    EXPECT_NEAR(local.x, -25, 1e-3);
    EXPECT_NEAR(local.y, 25, 1e-3);

    // Offsets move corners without moving the other corner.
    RectTransform* s = MakeRect("S", canvas->gameObject(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    s->SetOffsetMin({10, 20});
    s->SetOffsetMax({-30, -40});
    // The width is 800 - 10 - 30 = 760 and the height 600 - 20 - 40 = 540. A setter that disturbed
    // the opposite corner would show up here.
    ExpectRect(s->worldRect(), {10, 20, 760, 540});
    // The uneven offsets left the pivot at (390, 290), so this call really has to move the
    // element.
    s->SetPosition({400, 300});  // pivot to the screen centre
    EXPECT_NEAR(s->position().x, 400, 1e-3);
    EXPECT_NEAR(s->position().y, 300, 1e-3);
}

// The box stands on the screen's origin and is 300 high, so a distance d from its top is written
// as 300 - d in the expected rectangles.
TEST_F(UiTest, VerticalLayoutPlacesChildrenFromTheTop) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect("Box", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 300});
    auto* v = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 20, 20};
    v->spacing = 5;
    // The content needs 125 of the 300 units. With expansion off, the remaining 175 stay empty
    // below the last child and each child keeps its preferred height.
    v->childForceExpandHeight = false;
    std::vector<RectTransform*> kids;
    for (float h : {30.f, 50.f}) {
        // The centred anchors and the 10 x 10 size are placeholders that the layout must replace;
        // the 180 x 30 and 180 x 50 results cannot come from them.
        RectTransform* k = MakeRect("K", box->gameObject(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
        k->gameObject()->AddComponent<LayoutElement>()->preferredHeight = h;
        kids.push_back(k);
    }
    // No frame runs in this test, so the rebuild has to be requested before the rectangles are
    // read.
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    ExpectRect(kids[0]->worldRect(), {10, 300 - 20 - 30, 180, 30});
    // The second child starts 20 + 30 + 5 = 55 below the top: the padding, the first child and the
    // spacing.
    ExpectRect(kids[1]->worldRect(), {10, 300 - 55 - 50, 180, 50});
    // Axis 1 is the vertical one. The sum is 125 and does not depend on the box's actual height.
    EXPECT_FLOAT_EQ(v->PreferredSize(1), 20 + 30 + 5 + 50 + 20);

    // An inactive child leaves no gap; a child that ignores layout is left alone.
    kids[0]->gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    ExpectRect(kids[1]->worldRect(), {10, 300 - 20 - 50, 180, 50});
}

// With control and expansion off on both axes the children keep their own sizes, and the group
// only positions them.
TEST_F(UiTest, HorizontalLayoutAlignsUncontrolledChildren) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeRect("Row", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childControlWidth = h->childControlHeight = false;
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    h->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = MakeRect("A", row->gameObject(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 20});
    RectTransform* b = MakeRect("B", row->gameObject(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {60, 40});
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // The children and the gap take 40 + 10 + 60 = 110 of 300, so the block starts at (300 - 110)
    // / 2 = 95. Each child is centred vertically by itself: (100 - 20) / 2 = 40 here and (100 -
    // 40) / 2 = 30 for the other.
    ExpectRect(a->worldRect(), {95, 40, 40, 20});
    ExpectRect(b->worldRect(), {145, 30, 60, 40});

    // Sibling order is layout order.
    b->gameObject()->SetAsFirstSibling();
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectRect(b->worldRect(), {95, 30, 60, 40});
    // The block still starts at 95, but the wider child now comes first: 95 + 60 + 10 = 165.
    ExpectRect(a->worldRect(), {165, 40, 40, 20});
}

TEST_F(UiTest, GridAndContentSizeFitter) {
    Canvas* canvas = MakeCanvas();
    // Anchored and pivoted at the top left with no size, so the fitted size grows right and down
    // from the canvas corner.
    RectTransform* grid = MakeRect("Grid", canvas->gameObject(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {50, 40};
    g->spacing = {10, 5};
    g->padding = {4, 4, 6, 6};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    auto* fit = grid->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("C", grid->gameObject(), {}, {}, {.5f, .5f}, {}, {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Three columns of 50, two gaps and the side paddings give 178. Five cells in three columns
    // need two rows, so the height is 97.
    EXPECT_FLOAT_EQ(grid->size().x, 8 + 3 * 50 + 2 * 10);
    EXPECT_FLOAT_EQ(grid->size().y, 12 + 2 * 40 + 5);
    // Canvas top edge is y = 600; the grid hangs from it.
    ExpectRect(cells[0]->worldRect(), {4, 600 - 6 - 40, 50, 40});
    // Columns advance by 50 + 10 = 60, so index 2, the third column, starts 120 past the padding.
    ExpectRect(cells[2]->worldRect(), {4 + 120, 600 - 6 - 40, 50, 40});
    // Index 4 falls in the second row, second column: 60 to the right, and one row step of 40 + 5
    // down, which puts its lower edge 85 below the padding.
    ExpectRect(cells[4]->worldRect(), {4 + 60, 600 - 6 - 85, 50, 40});
}

// Nothing asks for a rebuild here: adding the components and running one engine step must be
// enough. The child then hangs from the top, at y = 100 - 20 = 80, across the full width.
TEST_F(UiTest, LayoutRunsInTheFrameBeforeDrawing) {
    Canvas* canvas = MakeCanvas();
    RectTransform* col = MakeRect("Col", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    auto* v = col->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    RectTransform* k = MakeRect("K", col->gameObject(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
    k->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 20;
    Frames(1);
    ExpectRect(k->worldRect(), {0, 80, 100, 20});
}

TEST_F(UiTest, SafeAreaFitterFollowsThePlatform) {
    Canvas* canvas = MakeCanvas({1000, 500}, {1000, 500});
    RectTransform* panel = MakeRect("Safe", canvas->gameObject(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    auto* fitter = panel->gameObject()->AddComponent<SafeAreaFitter>();
    // Before a safe area is set, the panel fills the whole screen.
    ExpectRect(panel->worldRect(), {0, 0, 1000, 500});
    ui->SetSafeArea({50, 0, 900, 480});
    // The fitter expresses the area as fractions of the screen: 50 / 1000 = 0.05 and 480 / 500 =
    // 0.96. No frame runs between the call and the check, so the anchors must change within
    // SetSafeArea.
    EXPECT_FLOAT_EQ(panel->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(panel->anchorMax.y, 0.96f);
    ExpectRect(panel->worldRect(), {50, 0, 900, 480});
    fitter->SetEnabled(false);  // no longer listens
    ui->SetSafeArea({0, 0, 1000, 500});
    // Disabling keeps the last fitted anchors and does not restore the full rectangle.
    ExpectRect(panel->worldRect(), {50, 0, 900, 480});
    // Enabling must read the current area again, since the change made meanwhile was not applied.
    fitter->SetEnabled(true);  // catches up on enable
    ExpectRect(panel->worldRect(), {0, 0, 1000, 500});
}

}  // namespace
