/*
 * Gives each interface test its own engine and helpers to build canvases, rectangles and panels
 * under it. A test usually makes the canvas first, hangs elements from its object, then either
 * steps frames or feeds pointer states straight to the event system. Frames and pointer input are
 * independent: sending a pointer does not advance the engine.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;

constexpr double kDt = 1.0 / 60.0;

// The tolerance is absolute and applies to each of the four values separately.
inline void ExpectRect(Rect actual, Rect expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.width, expected.width, tol);
    EXPECT_NEAR(actual.height, expected.height, tol);
}

// A fresh engine with the interface system, a screen and one canvas.
class UiTest : public ::testing::Test {
protected:
    Engine engine;
    // Must stay declared after engine, because members initialise in declaration order and this
    // one uses it.
    UiSystem* ui = &UiSystem::Install(engine);
    UiTest() { ui->SetPointerSource(nullptr); }  // tests drive the pointers themselves

    // Also resizes the screen, so a second call changes it for canvases that already exist.
    Canvas* MakeCanvas(Vector2 screen = {800, 600}, Vector2 reference = {800, 600}, float match = 0) {
        ui->SetScreenSize(screen);
        GameObject* g = GameObject::Create("Canvas");
        auto* c = g->AddComponent<Canvas>();
        c->referenceResolution = reference;
        c->matchWidthOrHeight = match;
        return c;
    }
    static RectTransform* MakeRect(const std::string& name, GameObject* parent, Vector2 aMin, Vector2 aMax,
                                   Vector2 pivot, Vector2 pos, Vector2 size) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->Set(aMin, aMax, pivot, pos, size);
        return rt;
    }
    // A raycast-target panel centred at pos (canvas units, from the canvas centre).
    static UiImage* MakePanel(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return rt->gameObject()->AddComponent<UiImage>();
    }
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    void Pointer(Vector2 p, bool down) { ui->events().Process({{0, p, down}}); }
    // Press and release arrive with no frame between them.
    void Tap(Vector2 p) {
        Pointer(p, true);
        Pointer(p, false);
    }
};

}  // namespace uitest
