// The overlay's custom battle editing layer on a custom battle's field: drag
// handles move placed units along the ground only, and trenches with their
// neighbouring waypoints but never the field's ends; play clears the handles.
#include <algorithm>

#include <gtest/gtest.h>

#include "../../battle/BattleFixture.h"
#include "../WindowCanvas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/OverlayTemplates.h"
#include "game/ui/overlay/StageItemDragComponentCtrl.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// Item ids of the two units the editor offers; the names of their buttons end in them, as in
// CustomItemButton_75.
constexpr int kBunker = 75, kWire = 643;

// Each test starts with a custom battle loaded, the overlay open and its editor shown. The drags
// go through injected pointer input and engine steps, so they cover the way from a press to the
// moved unit or trench and do not call the handles directly.
class CustomBattleEditorTest : public BattleTest {
public:
    WindowController* windows = nullptr;
    GameOverlayWindowCtrl* overlay = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        // Input, UI and the canvas reference share one size, so the centre of a handle's rectangle
        // can be injected as a pointer position without conversion.
        Input::SetScreenSize(1280, 720);
        UiSystem::Install(*engine).SetScreenSize({1280, 720});
        RegisterOverlayTemplates();
        windows = MakeWindowCanvas();
        InitDirector();
        director->LoadCustomCampaign(Data::Difficulty::HARD, Data::MapLength::MEDIUM, Data::AISetting::BALANCED, 3,
                                     {56}, false, false, 100, "BG_1");
        auto options = std::make_shared<GameOverlayWindowOptions>();
        options->noQueue = true;
        overlay = dynamic_cast<GameOverlayWindowCtrl*>(windows->ShowWindow(GameOverlayWindowCtrl::kTemplate, options));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // overlay without checking it again.
        ASSERT_NE(overlay, nullptr);
        overlay->OnMissionLoaded();
        overlay->ShowCustomBattleEditor();
        Step();
    }

    WaypointsHelperCtrl& Waypoints() { return *director->stage()->WaypointsHelper; }
    static float X(const WaypointsHelperCtrl::Point& p) { return p->transform().position().x; }
    Vector2 Centre(StageItemDragComponentCtrl* handle) {
        const Rect r = handle->RectTransform->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A press, a move in steps and a release through the input path.
    void DragPointer(Vector2 from, Vector2 to, int frames = 10) {
        // The press gets a step of its own, so the handle is grabbed at its centre before the
        // pointer moves.
        Input::InjectPointer(from.x, from.y, true);
        Step();
        for (int i = 1; i <= frames; ++i) {
            // The share of the way done: for 200 pixels in 10 frames k runs 0.1, 0.2 and on to 1,
            // so the pointer moves 20 pixels a frame and the last one lies exactly on the target.
            const float k = float(i) / float(frames);
            Input::InjectPointer(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, true);
            Step();
        }
        // The release happens at the target, and two more steps pass before a test reads the
        // positions, so the work at the drag's end is done by then.
        Input::InjectPointer(to.x, to.y, false);
        Step(2);
    }
};

TEST_F(CustomBattleEditorTest, OpeningHidesTheLayerAndShowingItOffersBunkerAndWire) {
    // A new overlay over the same battle starts with the layer hidden.
    overlay->Close();
    // The step lets the closing of the first overlay run before the second one is opened.
    Step();
    auto options = std::make_shared<GameOverlayWindowOptions>();
    options->noQueue = true;
    overlay = dynamic_cast<GameOverlayWindowCtrl*>(windows->ShowWindow(GameOverlayWindowCtrl::kTemplate, options));
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->BottomContainerForCustomBattle->activeSelf());
    EXPECT_FALSE(overlay->CustomBattlePlayButton->activeSelf());
    EXPECT_TRUE(overlay->stageItemDragComponents().empty());
    overlay->ShowCustomBattleEditor();
    EXPECT_TRUE(overlay->BottomContainerForCustomBattle->activeSelf());
    EXPECT_FALSE(overlay->BottomContainer->activeSelf());
    EXPECT_NE(overlay->CustomBattleItemButtonsRow->Find("CustomItemButton_75"), nullptr);
    EXPECT_NE(overlay->CustomBattleItemButtonsRow->Find("CustomItemButton_643"), nullptr);
    // With no unit placed yet there is one handle for each trench. The other tests build on this:
    // trench handles come first, and the handle of a new unit is the last in the list.
    EXPECT_EQ(int(overlay->stageItemDragComponents().size()), director->stage()->FlatTrenchCount());
}

TEST_F(CustomBattleEditorTest, PlacedUnitsStayOnTheGroundWhileDragged) {
    // The start of pathway 0 gives the height and depth of the ground, against which the unit is
    // compared after each drag.
    const Vector3 ground = Waypoints().GetPathway(0)->StartPoint->transform().position();
    for (int id : {kBunker, kWire}) {
        SCOPED_TRACE(id);
        SceneItemBaseCtrl* unit = overlay->AddSceneItemForCustomBattle(id);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->isEnemy);
        EXPECT_EQ(unit->pathwayIndex, 0);
        EXPECT_FLOAT_EQ(unit->transform().position().y, ground.y);
        // The new unit's handle is added at the end of the list, behind those of the trenches and
        // of units placed earlier.
        StageItemDragComponentCtrl* handle = overlay->stageItemDragComponents().back().Get();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->RectTransform->sizeDelta, StageItemDragComponentCtrl::kUnitSize);
        const float before = unit->transform().position().x;
        // Dragged right and down: it moves along the ground only.
        const Vector2 from = Centre(handle);
        DragPointer(from, {from.x + 200, from.y - 150});
        const Vector3 after = unit->transform().position();
        EXPECT_GT(after.x, before + 1);
        EXPECT_FLOAT_EQ(after.y, ground.y);
        EXPECT_FLOAT_EQ(after.z, ground.z);
        // The handle also ignores the 150 pixels downwards, so it stays over its unit.
        EXPECT_FLOAT_EQ(Centre(handle).y, from.y);
        // Dragged far past the enemy's end: it stays on the field.
        DragPointer(Centre(handle), {1275, from.y}, 40);
        DragPointer(Centre(handle), {1275, from.y}, 40);
        // The two long drags end near the right edge of the screen. The second starts from
        // wherever the first left the handle, so a unit already at its limit is pushed against it
        // once more.
        EXPECT_LE(unit->transform().position().x, X(Waypoints().EndPoint));
        EXPECT_FLOAT_EQ(unit->transform().position().y, ground.y);
    }
}

TEST_F(CustomBattleEditorTest, ATrenchMovesWithItsNeighboursButNeverTheFieldsEnds) {
    WaypointsHelperCtrl& w = Waypoints();
    ASSERT_EQ(w.Trenches.size(), 3u);
    // Taken before the first drag and compared after each one, so a small shift in one pass cannot
    // become the measure for the next.
    const float start = X(w.StartPoint), firstPoint = X(w.Points.front());
    // Trench 0's waypoint before it is the field's start: it must stay.
    for (auto [trench, pixels] : {std::pair{0, -1200.f}, std::pair{1, -100.f}}) {
        SCOPED_TRACE(trench);
        // Trench handles stand in the order of the trenches, so one index serves for both lists.
        StageItemDragComponentCtrl* handle = overlay->stageItemDragComponents()[size_t(trench)].Get();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->RectTransform->sizeDelta, StageItemDragComponentCtrl::kTrenchSize);
        // The point itself is kept and not its index in Points, because the end of a drag puts the
        // lists in x order; it is looked up again afterwards.
        const WaypointsHelperCtrl::Point moved = w.Trenches[size_t(trench)];
        const float before = X(moved);
        const Vector2 from = Centre(handle);
        // Left: trench 0 beyond the field's start.
        DragPointer(from, {std::max(2.f, from.x + pixels), from.y}, 30);
        const float x = X(moved);
        EXPECT_LT(x, before);
        EXPECT_GE(x, start);
        const auto& points = w.Points;
        const int i = int(std::find(points.begin(), points.end(), moved) - points.begin());
        ASSERT_LT(i, int(points.size()));
        // The first point never moves, so with i = 1 there is no left neighbour to bring along.
        // From i = 2 on the left neighbour must stand exactly one gap before the trench.
        if (i - 1 >= 1) {
            EXPECT_FLOAT_EQ(X(points[size_t(i - 1)]), x - StageItemDragComponentCtrl::kWaypointGap);
        }
        // The right neighbour exists in both passes, since trench 2 lies beyond the two that are
        // dragged.
        EXPECT_FLOAT_EQ(X(points[size_t(i + 1)]), x + StageItemDragComponentCtrl::kWaypointGap);
        // Its art follows.
        ASSERT_EQ(director->stage()->trenchItems.size(), 3u);
        EXPECT_FLOAT_EQ(X(director->stage()->trenchItems[size_t(trench)]), x);
        EXPECT_FLOAT_EQ(X(w.StartPoint), start);
        EXPECT_FLOAT_EQ(X(points.front()), firstPoint);
        // The drag's end leaves the points and trenches in x order.
        EXPECT_TRUE(
            std::is_sorted(points.begin(), points.end(), [](const auto& a, const auto& b) { return X(a) < X(b); }));
        EXPECT_TRUE(std::is_sorted(w.Trenches.begin(), w.Trenches.end(),
                                   [](const auto& a, const auto& b) { return X(a) < X(b); }));
    }
}

TEST_F(CustomBattleEditorTest, PlayHidesTheLayerAndDropsEveryHandle) {
    overlay->AddSceneItemForCustomBattle(kBunker);
    // A copy, because play empties the overlay's own list. The copied references then show whether
    // the handles themselves are gone: a Ref to a destroyed component tests false.
    std::vector<Ref<StageItemDragComponentCtrl>> handles = overlay->stageItemDragComponents();
    ASSERT_FALSE(handles.empty());
    overlay->OnClickCustomBattlePlayButton();
    // The step gives the destruction of the handles time to finish before the references are
    // tested.
    Step();
    EXPECT_TRUE(overlay->stageItemDragComponents().empty());
    for (const auto& h : handles) EXPECT_FALSE(h);
    EXPECT_FALSE(overlay->BottomContainerForCustomBattle->activeSelf());
    EXPECT_FALSE(overlay->CustomBattlePlayButton->activeSelf());
    EXPECT_TRUE(overlay->BottomContainer->activeSelf());
    // A pan after the handles went reaches none of them.
    camera->OnUpdateScenePan.Invoke();
}

}  // namespace
