// The runner's "press": found by name or path, it taps through the engine's
// input like a real finger; a missing, hidden, disabled or covered element
// stops the run with the reason.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/windows/InterfaceScriptActions.h"

using namespace engine;

namespace {

// Drives real taps at buttons on a one-canvas scene. The screen and the canvas reference
// resolution are both 800 by 600, so an offset from the centre can be read as pixels, with visible
// x running from -400 to 400.
class PressTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* canvas = nullptr;
    int fired = 0, other = 0;

    void SetUp() override {
        // Input keeps static state that outlives the engine member, so it is cleared here and
        // again in TearDown.
        Input::Reset();
        engine.AddSystem(std::make_unique<InputSystem>());
        UiSystem& ui = UiSystem::Install(engine);
        Input::SetScreenSize(800, 600);
        ui.SetScreenSize({800, 600});
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>()->referenceResolution = {800, 600};
    }
    void TearDown() override { Input::Reset(); }

    // The element is centred on its parent with pos as the offset. The click handler keeps the raw
    // counter pointer, so the counter must outlive the button; the fixture's own fields do.
    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, int* counter) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {120, 60});
        rt->gameObject()->AddComponent<UiImage>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.Add([counter] { ++*counter; });
        return b;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
};

TEST_F(PressTest, TapsTheElementByNameOrPath) {
    GameObject* panel = RectTransform::Create("Panel", canvas)->Stretch()->gameObject();
    MakeButton("Fire", panel, {-200, 0}, &fired);
    MakeButton("Fire", canvas, {200, 0}, &other);  // a second "Fire", drawn later
    std::string error;
    ASSERT_TRUE(InterfaceScriptActions::Press("Panel/Fire", error)) << error;
    // The tap travels through the engine's input, so the counters are read after stepping, not
    // right after Press.
    Frames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(other, 0);
    ASSERT_TRUE(InterfaceScriptActions::Press("Fire", error)) << error;  // the topmost of that name
    Frames(2);
    EXPECT_EQ(other, 1);
}

TEST_F(PressTest, RefusesWhatAPlayerCouldNotTap) {
    Button* hidden = MakeButton("Hidden", canvas, {-250, 150}, &fired);
    hidden->gameObject()->SetActive(false);
    Button* faded = MakeButton("Faded", canvas, {-250, -150}, &fired);
    // The object stays active here; zero alpha alone makes it count as hidden.
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    Button* disabled = MakeButton("Disabled", canvas, {0, 150}, &fired);
    disabled->SetInteractable(false);
    Button* locked = MakeButton("Locked", canvas, {250, 150}, &fired);
    locked->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    MakeButton("Under", canvas, {0, -150}, &fired);
    // Same place and size as "Under" but created later, so it is drawn on top and would take the
    // tap.
    MakeButton("Cover", canvas, {0, -150}, &other);
    // Centred at x 900 and 50 wide, its left edge is at 875, well past the screen edge at 400.
    RectTransform* away =
        RectTransform::Create("Away", canvas)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 0}, {50, 50});
    away->gameObject()->AddComponent<UiImage>();
    RectTransform::Create("Label", canvas);  // no graphic: nothing there takes a tap

    const struct {
        const char* path;
        const char* reason;
    } rows[] = {
        {"Nowhere", "no interface element \"Nowhere\""},
        {"Panel/Fire", "no interface element \"Panel/Fire\""},
        {"Hidden", "is hidden"},
        {"Faded", "is hidden"},
        {"Away", "off the screen"},
        {"Disabled", "is not interactable"},
        {"Locked", "is not interactable"},
        {"Under", "covered by \"Cover\""},
        {"Label", "takes no taps"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        std::string error;
        EXPECT_FALSE(InterfaceScriptActions::Press(row.path, error));
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
    // Stepping on shows that a refused press left no tap waiting in the input.
    Frames(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(other, 0);
}

}  // namespace
