/*
 * Checks that the canvas reference size and the camera height follow the screen's aspect, that a
 * panel follows the safe area and that event triggers fire at their life-cycle points. The fixture
 * links a canvas and a camera to a ScaleWidthCamera; a new screen size takes effect in the next
 * engine step, so Frame must follow it. The safe area panel reacts within the call that sets the
 * area. The trigger test uses an engine of its own.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/localization/SafeAreaPanelCtrl.h"
#include "game/ui/localization/ScaleWidthCamera.h"
#include "game/ui/windows/CustomEventTriggers.h"

using namespace engine;

namespace {

class ScreenFittingTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in order of declaration, so the engine exists when the UI system is
    // installed into it.
    UiSystem* ui = &UiSystem::Install(engine);
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;
    ScaleWidthCamera* fit = nullptr;

    void SetUp() override {
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().SetLocalPosition({3, 0, -10});
        camera = cam->AddComponent<Camera>();
        fit = GameObject::Create("ScaleWidthCamera")->AddComponent<ScaleWidthCamera>();
        fit->scaler = Ref<Canvas>(canvas);
        fit->MainCamera = Ref<Camera>(camera);
    }
    void Frame() { engine.Step(1.0 / 60); }
};

TEST_F(ScreenFittingTest, ReferenceAndCameraHeightByAspect) {
    struct Case {
        float width, height;
        Vector2 reference;
        float cameraY;
    };
    // By aspect: 2.17 and 2 give 950 x 600, 1.78 and 1.5 give 850 x 600, and 1.33 gives 1000 x 750
    // with the camera raised to 1.9. The limits thus lie between 1.33 and 1.5 and between 1.78 and
    // 2.
    for (const Case& c :
         {Case{2340, 1080, {950, 600}, 1.0f}, Case{1920, 1080, {850, 600}, 1.0f}, Case{2048, 1536, {1000, 750}, 1.9f},
          Case{1500, 1000, {850, 600}, 1.0f}, Case{2000, 1000, {950, 600}, 1.0f}}) {
        ui->SetScreenSize({c.width, c.height});
        Frame();
        EXPECT_EQ(fit->lastScreenWidth, int(c.width));
        EXPECT_FLOAT_EQ(canvas->referenceResolution.x, c.reference.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(canvas->referenceResolution.y, c.reference.y) << c.width << "x" << c.height;
        const Vector3 p = camera->gameObject()->transform().position();
        EXPECT_FLOAT_EQ(p.y, c.cameraY) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(p.x, 3);  // the other coordinates stay
        EXPECT_FLOAT_EQ(p.z, -10);
    }
    // Only a change of size refits: a reference set by hand meanwhile stays.
    canvas->referenceResolution = {1, 1};
    Frame();
    EXPECT_FLOAT_EQ(canvas->referenceResolution.x, 1);
}

TEST_F(ScreenFittingTest, SafeAreaPanelFollowsTheNotch) {
    ui->SetScreenSize({2340, 1080});
    RectTransform* panel = RectTransform::Create("SafeArea", canvas->gameObject())->Stretch();
    auto* safe = panel->gameObject()->AddComponent<SafeAreaPanelCtrl>();
    EXPECT_FLOAT_EQ(panel->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(panel->anchorMax.x, 1);
    // Anchors are shares of the screen: 117 / 2340 = 0.05 on the left and (117 + 2106) / 2340 =
    // 0.95 on the right.
    ui->SetSafeArea({117, 0, 2106, 1040});  // a notch on the left, a home bar below
    EXPECT_FLOAT_EQ(panel->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(panel->anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(panel->anchorMax.y, 1040.f / 1080.f);
    safe->RefreshPanel({0, 40, 2340, 1040});
    EXPECT_FLOAT_EQ(panel->anchorMin.y, 40.f / 1080.f);
    safe->SetEnabled(false);
    // A listening panel would move its left anchor to 200 / 2340, about 0.085; the 0 is what
    // RefreshPanel left.
    ui->SetSafeArea({200, 0, 1940, 1080});
    EXPECT_FLOAT_EQ(panel->anchorMin.x, 0);  // not listening while disabled
}

}  // namespace

namespace {

TEST(CustomEventTriggers, FireAtTheLifeCyclePoints) {
    Engine engine;
    GameObject* go = GameObject::Create("Triggers");
    go->SetActive(false);  // a template binds its events before the object comes alive
    auto* triggers = go->AddComponent<CustomEventTriggers>();
    std::string seen;
    triggers->OnAwakeEvent.Add([&] { seen += "A"; });
    triggers->OnStartEvent.Add([&] { seen += "S"; });
    triggers->OnEnableEvent.Add([&] { seen += "E"; });
    triggers->OnDisableEvent.Add([&] { seen += "D"; });
    go->SetActive(true);
    engine.Step(1.0 / 60);
    go->SetActive(false);
    go->SetActive(true);
    engine.Step(1.0 / 60);
    // The first activation and step give AES, the deactivation D and the second activation only E,
    // since awake and start happen once.
    EXPECT_EQ(seen, "AESDE");
}

}  // namespace
