// The battle overlay on the main scene's window canvas and camera framing, at
// the common screen shapes: nothing of it covers a lane (from the lane's start
// to the enemy's entry, its soldiers and trenches included), and the lesson's
// tap area spans all three lanes.
#include <string>

#include <gtest/gtest.h>

#include "../../battle/BattleFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/common/StartupHooks.h"
#include "game/ui/localization/ScaleWidthCamera.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/OverlayTemplates.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowCanvas.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

struct Screen {
    const char* name;
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class OverlayLayoutTest : public BattleTest, public ::testing::WithParamInterface<Screen> {
public:
    void SetUp() override {
        BattleTest::SetUp();
        const Screen s = GetParam();
        Camera::SetFallbackScreenSize(s.width, s.height);
        Input::SetScreenSize(s.width, s.height);
        UiSystem::Install(*engine).SetScreenSize({float(s.width), float(s.height)});
        for (SceneItemPooler* pool : {&director->userUnitsPooler, &director->enemyUnitsPooler})
            pool->itemToPool = SceneItemTemplates::kUnit;
        RegisterOverlayTemplates();
        BuildWindowCanvas();
        // As the main scene wires it: the canvas frames the battle camera by the screen's shape.
        WindowController::instance->GetComponent<ScaleWidthCamera>()->MainCamera = Ref<Camera>(mainCamera);
        InitDirector();
        BattleHooks::Get().showMissionLoadingWindow = nullptr;
    }
    void TearDown() override {
        StartupHooks::Get().windows = {};
        Camera::SetFallbackScreenSize(1280, 720);
        BattleTest::TearDown();
    }
    // The band a lane takes on the screen: from its first to its last point,
    // a trench's depth under the line and a soldier's height over it.
    Rect LaneBand(int lane) const {
        const auto& path = director->stage()->WaypointsHelper->Pathways[size_t(lane)];
        float xMin = 1e9f, xMax = -1e9f, y = 0;
        for (const auto& p : path.Points) {
            const Vector3 w = p->transform().position();
            xMin = std::min(xMin, w.x);
            xMax = std::max(xMax, w.x);
            y = w.y;
        }
        const Vector3 a = mainCamera->WorldToScreenPoint({xMin, y - 0.45f, 0});
        const Vector3 b = mainCamera->WorldToScreenPoint({xMax, y + 1.15f, 0});
        const Screen s = GetParam();
        // The part on the screen.
        const float x0 = std::max(0.f, a.x), x1 = std::min(float(s.width), b.x);
        return {x0, a.y, x1 - x0, b.y - a.y};
    }
};

bool Overlap(Rect a, Rect b) {
    return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > 0.5f;
}

TEST_P(OverlayLayoutTest, NothingOfTheOverlayCoversALaneAndTheLessonAreaSpansThemAll) {
    director->LoadCampaign(5);
    for (int i = 0; i < 600 && !GameOverlayWindowCtrl::instance; ++i) Step();
    GameOverlayWindowCtrl* overlay = GameOverlayWindowCtrl::instance;
    ASSERT_NE(overlay, nullptr);
    StepSeconds(0.5);
    const Screen s = GetParam();
    Rect lanes[3];
    for (int lane = 0; lane < 3; ++lane) {
        lanes[lane] = LaneBand(lane);
        ASSERT_GT(lanes[lane].width, 0);
        EXPECT_GT(lanes[lane].y, 0) << "lane " << lane << " is on the screen";
        EXPECT_LT(lanes[lane].yMax(), float(s.height)) << "lane " << lane << " is on the screen";
    }
    // The enemy enters at the lanes' far end: pan there as a player would.
    mainCamera->transform().SetPosition(mainCamera->transform().position() + Vector3(40, 0, 0));
    camera->ClampCamera();
    for (int i = 0; i < 240; ++i) Step();
    const Rect lanesAtTheEnemyEnd[3] = {LaneBand(0), LaneBand(1), LaneBand(2)};
    const float end =
        mainCamera
            ->WorldToScreenPoint(director->stage()->WaypointsHelper->Pathways[0].Points.back()->transform().position())
            .x;
    EXPECT_LT(end, float(s.width)) << "the enemy's entry is on the screen";

    // Every drawn element of the overlay but those that belong over the field.
    GameObject* middle = overlay->MiddleContainer.Get();
    GameObject* timeout = overlay->TimeoutCatastropheOverlay.Get();
    int checked = 0;
    for (Graphic* g : overlay->gameObject()->GetComponentsInChildren<Graphic>(false)) {
        GameObject* o = g->gameObject();
        if (!o->activeInHierarchy() || !g->enabled() || g->color.a <= 0) continue;
        bool field = false;
        for (Transform* p = &o->transform(); p; p = p->parent())
            field = field || p->gameObject() == middle || p->gameObject() == timeout;
        if (field) continue;
        const Rect r = o->GetComponent<RectTransform>()->worldRect();
        ++checked;
        for (int lane = 0; lane < 3; ++lane) {
            EXPECT_FALSE(Overlap(r, lanes[lane])) << o->name() << " covers lane " << lane;
            EXPECT_FALSE(Overlap(r, lanesAtTheEnemyEnd[lane])) << o->name() << " covers lane " << lane << " at its end";
        }
    }
    EXPECT_GT(checked, 20) << "the overlay's bars, counters and buttons were looked at";

    overlay->ShowClickRegion();
    const Rect area = overlay->ClickRegion->GetComponent<RectTransform>()->worldRect();
    for (const Rect& lane : lanesAtTheEnemyEnd) {
        EXPECT_LE(area.y, lane.y + 0.5f);
        EXPECT_GE(area.yMax(), lane.yMax() - 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, OverlayLayoutTest,
                         ::testing::Values(Screen{"16x9", 1280, 720}, Screen{"16x10", 1280, 800},
                                           Screen{"4x3", 1024, 768}, Screen{"21x9", 1680, 720}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
