// The battle camera driven by injected input: taps, pans, clamps, inertia,
// the opening slide and shakes.
#include <cmath>

#include "../BattleFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

// Drives the battle camera with a scripted pointer and checks how far the view moves. Set-up
// writes a wide layout for mission 3, hides a full-screen panel over the view and records the
// ground points that the camera reports as taps. The tests load a mission and, apart from the
// opening slide, let the camera settle before they inject input, since a glide still under way
// would add to the measured distance. Pointer input is injected before the step that reads it.
class CameraTest : public BattleTest {
public:
    std::vector<engine::Vector3> taps;
    engine::GameObject* uiCover = nullptr;  // an interface panel over the whole screen
    void SetUp() override {
        // A dash is one unit of lane, so the first line alone is over 50 units long and leaves
        // room to pan.
        laneFiles[3] = std::string(30, '-') + "C1" + std::string(20, '-') + "\n" + std::string(40, '-') + "\n" +
                       std::string(10, '-') + "C2" + std::string(30, '-') + "\n";
        BattleTest::SetUp();
        engine::UiSystem& ui = engine::UiSystem::Install(*engine);
        ui.SetScreenSize({1280, 720});
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->referenceResolution = {1280, 720};
        engine::RectTransform* cover = engine::RectTransform::Create("Cover", canvas);
        cover->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        cover->gameObject()->AddComponent<engine::UiImage>();
        uiCover = cover->gameObject();
        // Hidden unless a test row switches it on, so that input reaches the ground.
        uiCover->SetActive(false);
        camera->OnTapGround.Add([this](const CameraController::CameraEvent& e) { taps.push_back(e.point); });
        InitDirector();
    }
    // The orthographic size is half the visible height in units, so twice that spans the 720
    // pixels; a size of 5 would give 72 pixels a unit.
    float PixelsPerUnit() const { return 720.f / (2 * mainCamera->orthographicSize); }
    float CamX() const { return mainCamera->transform().position().x; }
    float LeftClampScreenX() const {
        return mainCamera->WorldToScreenPoint(director->stage()->CameraClampLeft->transform().position()).x;
    }
    void Settle() {
        // The limit of 600 frames, ten seconds, keeps a camera that never gets back inside from
        // hanging the test.
        for (int i = 0; i < 600 && (camera->outOfLeftBoundary() || camera->outOfRightBoundary()); ++i) Step();
    }
    // Press at (x, y), move by `dx` pixels over `frames` frames, optionally lift.
    void Drag(float x, float y, float dx, int frames, bool lift = true) {
        engine::Input::InjectPointer(x, y, true);
        Step();
        for (int i = 1; i <= frames; ++i) {
            engine::Input::InjectPointer(x + dx * float(i) / float(frames), y, true);
            Step();
        }
        if (!lift) return;
        // The lift comes at the last dragged position, so the release itself adds no movement.
        engine::Input::InjectPointer(x + dx, y, false);
        Step();
    }
};

TEST_F(CameraTest, OpeningSlideGlidesToTheLeftEdge) {
    director->LoadCampaign(3);
    EXPECT_TRUE(camera->outOfLeftBoundary());
    EXPECT_NEAR(LeftClampScreenX(), CameraController::cameraClampPadding, 0.01f);
    EXPECT_FLOAT_EQ(camera->clampSpeed(), 1);
    const float start = CamX();
    Step(30);
    EXPECT_NEAR(CamX() - start, 0.5f, 0.02f);  // 1 unit per second
    Settle();
    EXPECT_LE(LeftClampScreenX(), 0.f);
    // The slide ends once the clamp point has reached the left screen edge, less than a pixel
    // beyond it.
    EXPECT_GT(LeftClampScreenX(), -1.f);
}

TEST_F(CameraTest, TapsAndPansFromScriptedInput) {
    director->LoadCampaign(3);
    Settle();
    const float ppu = PixelsPerUnit();
    struct Row {
        float moveUnits;
        bool overUi, paused, tap, pan;
    } rows[] = {{0.19f, false, false, true, false},
                {0.2f, false, false, false, true},
                {0.f, true, false, false, false},
                {0.f, false, true, false, false},
                {0.5f, false, true, false, false}};
    for (const Row& r : rows) {
        taps.clear();
        uiCover->SetActive(r.overUi);
        director->Pause(r.paused);
        const float before = CamX();
        bool panned = false;
        engine::Input::InjectPointer(640, 200, true);
        Step();
        for (int i = 1; i <= 4; ++i) {
            // The move is split into quarters, so the 0.2 row reaches the pan threshold only with
            // its last one.
            engine::Input::InjectPointer(640 + r.moveUnits * ppu * float(i) / 4, 200, true);
            Step();
            panned = panned || camera->isPanningScene();
        }
        engine::Input::InjectPointer(640 + r.moveUnits * ppu, 200, false);
        Step();
        Step();
        // The pause is lifted only after the release has been stepped through, so a paused row
        // sees its whole gesture while paused.
        director->Pause(false);
        SCOPED_TRACE(r.moveUnits);
        EXPECT_EQ(taps.size(), r.tap ? 1u : 0u);
        EXPECT_EQ(panned, r.pan);
        if (!r.pan) {
            EXPECT_NEAR(CamX(), before, 1e-4f);
        }
        if (r.tap) {
            // The press is at 640, the middle of the 1280 pixel screen, so the tap lies just the
            // moved distance from the camera: 0.19 units.
            EXPECT_NEAR(taps[0].x, CamX() + r.moveUnits, 1e-3f);
        }
    }
    uiCover->SetActive(false);
    // A pan keeps the grabbed ground under the finger.
    const float before = CamX();
    // Ten moves of 20 pixels to the left carry the camera to the right. The pointer stays down so
    // that the distance is read before a release can add inertia.
    Drag(800, 200, -200, 10, false);
    // The first step (a tenth, past the 0.2 threshold) only starts the drag.
    EXPECT_NEAR(CamX() - before, 200 / ppu * 0.9f, 1e-3f);
    engine::Input::InjectPointer(600, 200, false);
    Step();
}

TEST_F(CameraTest, ClampsHoldThePaddingAndGlideBack) {
    director->LoadCampaign(3);
    Settle();
    // Drag 150 pixels past the left clamp point: it is held 100 pixels inside.
    Drag(300, 200, 150 + 0.25f * PixelsPerUnit(), 10, false);
    // Even if the first tenth goes into starting the drag, at least 135 pixels of pull remain.
    // That is more than the 100 allowed, so it is the clamp that stops the view here.
    EXPECT_NEAR(LeftClampScreenX(), 100, 0.5f);
    engine::Input::InjectPointer(300 + 150 + 0.25f * PixelsPerUnit(), 200, false);
    Step();
    const float released = CamX();
    Step();
    // One frame of the glide back is 10 / 60, about 0.167 units, ten times the pace of the opening
    // slide.
    EXPECT_NEAR(CamX() - released, 10.f / 60, 1e-3f);  // 10 units a second
    Settle();
    EXPECT_LE(LeftClampScreenX(), 0.f);
    EXPECT_FALSE(camera->outOfLeftBoundary());

    // A stage narrower than the screen never pans.
    director->LoadCampaign(1);
    Settle();
    const float x = CamX();
    Drag(640, 200, -400, 10);
    EXPECT_TRUE(camera->panningLocked());
    EXPECT_NEAR(CamX(), x, 1e-4f);
}

TEST_F(CameraTest, InertiaDecaysWithTheFixedStep) {
    director->LoadCampaign(3);
    Settle();
    // A single move of exactly the threshold starts the drag, so the four moves below count in
    // full.
    Drag(900, 200, -0.2f * PixelsPerUnit(), 1, false);  // start the drag
    for (int i = 1; i <= 4; ++i) {                      // half a unit a frame to the right
        engine::Input::InjectPointer(900 - 0.2f * PixelsPerUnit() - 0.5f * PixelsPerUnit() * float(i), 200, true);
        Step();
    }
    engine::Input::InjectPointer(900 - 2.2f * PixelsPerUnit(), 200, false);
    Step();
    // The velocity is in units a frame and loses 2 / 60 of itself each step: 0.5 becomes about
    // 0.483 in the release frame.
    EXPECT_NEAR(camera->panVelocity().x, 0.5f * (1 - 2.f / 60), 1e-4f);
    float last = CamX();
    std::vector<float> steps;
    for (int i = 0; i < 3; ++i) {
        Step();
        steps.push_back(CamX() - last);
        last = CamX();
    }
    EXPECT_NEAR(steps[1] / steps[0], 1 - 2.f / 60, 1e-4f);
    Step(600);
    // Decay alone would still leave about 7e-10 after 600 steps, so an exact zero needs more than
    // the repeated factor.
    EXPECT_FLOAT_EQ(camera->panVelocity().x, 0);
    const float still = CamX();
    Step(5);
    EXPECT_FLOAT_EQ(CamX(), still);
}

TEST_F(CameraTest, ShakeRestoresTheExactPosition) {
    director->LoadCampaign(3);
    Settle();
    engine::Transform& rig = camera->transform();
    const engine::Vector3 rest = rig.localPosition();
    camera->ShakeCamera(0.1f, 0.5f, 0.3f);
    StepSeconds(0.1);
    camera->ShakeCamera(0.1f, 0.5f, 0.3f);  // during the delay: same shake
    StepSeconds(0.4);
    EXPECT_TRUE(camera->isShaking);
    EXPECT_NE(rig.localPosition().x, rest.x);
    StepSeconds(0.2);
    // This call comes 0.7 s after the first, so the shake lasts until 1.2 s: still on at 1.15 s,
    // over at 1.25 s.
    camera->ShakeCamera();  // during the shake: it runs 0.5 s from here
    StepSeconds(0.45);
    EXPECT_TRUE(camera->isShaking);
    StepSeconds(0.1);
    EXPECT_FALSE(camera->isShaking);
    // The comparison is exact because even a tiny leftover offset would add up over many shakes.
    EXPECT_EQ(rig.localPosition().x, rest.x);
    EXPECT_EQ(rig.localPosition().y, rest.y);
    EXPECT_EQ(rig.localPosition().z, rest.z);

    // Unloading mid-shake leaves the view at rest.
    camera->ShakeCamera();
    StepSeconds(0.1);
    director->UnloadMission();
    EXPECT_FALSE(camera->isShaking);
    EXPECT_EQ(rig.localPosition().x, rest.x);
    EXPECT_EQ(rig.localPosition().y, rest.y);
}

}  // namespace
