// Scroll view motion at fixed steps, and world points projected into rectangles.
#include <cmath>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"

using namespace uitest;

namespace {

class ScrollTest : public UiTest {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    void SetUp() override {
        Canvas* canvas = MakeCanvas();
        // A 200 x 200 viewport at the screen centre over a 200 x 1000 list hanging from its top.
        UiImage* view = MakePanel("View", canvas->gameObject(), {0, 0}, {200, 200});
        view->gameObject()->AddComponent<RectMask2D>();
        content = MakeRect("Content", view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
    }
};

TEST_F(ScrollTest, InertiaDeceleratesAtFixedSteps) {
    scroll->SetVelocity({0, 1000});
    for (int i = 0; i < 60; ++i) scroll->Step(1.f / 60);
    // decelerationRate is the speed kept after one second.
    EXPECT_NEAR(scroll->velocity().y, 135, 0.5);
    // Distance = sum of v * dt with v shrinking each step.
    double expected = 0, v = 1000;
    for (int i = 0; i < 60; ++i) {
        v *= std::pow(0.135, 1.0 / 60);
        expected += v / 60;
    }
    EXPECT_NEAR(content->anchoredPosition.y, expected, 0.5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - content->anchoredPosition.y / 800, 1e-4);

    // Stopped, it stays where it is.
    const float at = content->anchoredPosition.y;
    scroll->StopMovement();
    for (int i = 0; i < 30; ++i) scroll->Step(1.f / 60);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, at);

    // Slow enough, it stops by itself.
    scroll->SetVelocity({0, 2});
    for (int i = 0; i < 60; ++i) scroll->Step(1.f / 60);
    EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollTest, EdgesSpringBackOrClamp) {
    content->anchoredPosition.y = -120;  // pulled down past the top
    for (int i = 0; i < 60; ++i) scroll->Step(1.f / 60);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5);

    content->anchoredPosition.y = 900;  // past the bottom (800 is the last full page)
    for (int i = 0; i < 60; ++i) scroll->Step(1.f / 60);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 0.5);

    scroll->movementType = ScrollMovementType::Clamped;
    content->anchoredPosition.y = 700;
    scroll->SetVelocity({0, 20000});
    scroll->Step(1.f / 60);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 800);
}

TEST_F(ScrollTest, NormalizedPositionAndStopWhileTouched) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 400, 1e-3);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3);

    // A press on a moving list stops it.
    scroll->SetVelocity({0, 600});
    Pointer({400, 300}, true);
    EXPECT_EQ(scroll->velocity().y, 0);
    Pointer({400, 300}, false);
}

TEST_F(ScrollTest, DraggingFollowsThePointerInUnscaledTime) {
    Time::SetTimeScale(0);  // the game is paused: the list still scrolls
    Frames(1);
    Pointer({400, 300}, true);
    for (int i = 1; i <= 10; ++i) {
        Pointer({400, 300 + 10.f * float(i)}, true);
        Frames(1);
    }
    EXPECT_NEAR(content->anchoredPosition.y, 100, 1e-3);  // follows from where it was pressed
    EXPECT_GT(scroll->velocity().y, 100);                 // and picks up speed
    Pointer({400, 400}, false);
    const float released = content->anchoredPosition.y;
    Frames(10);
    EXPECT_GT(content->anchoredPosition.y, released);  // glides on
    Time::SetTimeScale(1);

    // Dragged past the top edge it resists.
    scroll->StopMovement();
    content->anchoredPosition.y = 0;
    Pointer({400, 300}, true);
    Pointer({400, 200}, true);
    EXPECT_LT(content->anchoredPosition.y, 0);
    EXPECT_GT(content->anchoredPosition.y, -100);
    Pointer({400, 200}, false);
}

// An orthographic camera's world-to-screen: centre, half height, screen pixels.
RectTransformUtility::WorldToScreenFn Ortho(Vector2 centre, float halfHeight, Vector2 screen) {
    return [=](Vector3 w) {
        const float ppu = screen.y / (2 * halfHeight);
        return Vector2{(w.x - centre.x) * ppu + screen.x / 2, (w.y - centre.y) * ppu + screen.y / 2};
    };
}

struct ProjectionCase {
    Vector2 screen;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector3 world;
    Vector2 expectedLocal;
};

class Projection : public UiTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(Projection, WorldPointLandsInTheRectangle) {
    const ProjectionCase& c = GetParam();
    Canvas* canvas = MakeCanvas(c.screen, {1280, 720}, 0);
    RectTransform* container =
        MakeRect("Container", canvas->gameObject(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    auto camera = Ortho({0, 0}, 5, c.screen);
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::WorldPointToLocalPointInRectangle(container, camera, c.world, local));
    EXPECT_NEAR(local.x, c.expectedLocal.x, 1e-2);
    EXPECT_NEAR(local.y, c.expectedLocal.y, 1e-2);

    // Placing a child there puts it over the world point on screen.
    RectTransform* marker =
        MakeRect("Marker", container->gameObject(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {10, 10});
    Rect cr = container->rect();
    marker->anchoredPosition = local - Vector2{cr.x + cr.width * 0.5f, cr.y + cr.height * 0.5f};
    Vector2 onScreen = RectTransformUtility::WorldToScreenPoint(camera, c.world);
    EXPECT_NEAR(marker->position().x, onScreen.x, 1e-2);
    EXPECT_NEAR(marker->position().y, onScreen.y, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, Projection,
    ::testing::Values(
        // Full-screen container, reference size: 72 pixels per unit from the centre.
        ProjectionCase{{1280, 720}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {1, 1, 0}, {72, 72}},
        // Corner container offset by (100, 50).
        ProjectionCase{{1280, 720}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {400, 300}, {1, 1, 0}, {612, 382}},
        // Double-size screen: twice the pixels per unit, the canvas scales by two, so the same local point.
        ProjectionCase{{2560, 1440}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {1, 1, 0}, {72, 72}},
        // A point behind the left edge, a container right of centre.
        ProjectionCase{
            {1280, 720}, {.5f, .5f}, {.5f, .5f}, {0, .5f}, {80, 0}, {300, 300}, {-10, -2, 3}, {-720 - 80, -144}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(UiTest, ProjectionRefusesAFlatRectangle) {
    Canvas* canvas = MakeCanvas();
    RectTransform* flat = MakeRect("Flat", canvas->gameObject(), {}, {}, {}, {}, {10, 10});
    flat->SetLocalScale({0, 1});
    Vector2 local;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(flat, {1, 1}, local));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {1, 1}, local));
}

}  // namespace

#include "engine/render/Camera.h"

namespace {

TEST_F(UiTest, ProjectionDefaultsToTheMainCamera) {
    Canvas* canvas = MakeCanvas({1280, 720}, {1280, 720});
    Camera::SetFallbackScreenSize(1280, 720);
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({2, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    RectTransform* full = MakeRect("Full", canvas->gameObject(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::WorldPointToLocalPointInRectangle(full, nullptr, {3, 1, 0}, local));
    const Vector2 expected = cam->WorldToScreenPoint({3, 1, 0}).xy() - Vector2{640, 360};
    EXPECT_NEAR(local.x, expected.x, 1e-3);
    EXPECT_NEAR(local.y, expected.y, 1e-3);
    EXPECT_NEAR(local.x, 72, 1e-2);  // one unit right of the camera, 72 px per unit
}

}  // namespace
