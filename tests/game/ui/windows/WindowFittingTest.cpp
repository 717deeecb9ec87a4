// The main scene's window canvas on screens of every shape: the windows and
// the chrome stay on the screen and the chrome's corners do not run into the title.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/director/BattleHooks.h"
#include "game/common/StartupHooks.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowCanvas.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// The half pixel of slack on each side absorbs rounding from canvas scaling: on a screen 1280
// wide, a rectangle from -0.4 to 1280.3 still passes and one ending at 1280.7 fails.
bool Inside(Rect inner, Vector2 screen) {
    return inner.x >= -0.5f && inner.y >= -0.5f && inner.x + inner.width <= screen.x + 0.5f &&
           inner.y + inner.height <= screen.y + 0.5f;
}
// The comparisons are strict, so rectangles that only share an edge do not count: with a from 0 to
// 100 and b starting at 100, 100 < 100 is false.
bool Overlap(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(WindowFittingTest, WindowsAndChromeFitEveryScreenShape) {
    const Vector2 screens[] = {{1280, 720}, {1024, 768}, {2160, 1080}, {960, 640}, {2400, 1080}, {800, 800}};
    for (Vector2 screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        // The hooks are static state that outlives the engine below, so each round starts from a
        // reset set and the last reset leaves none behind for other tests.
        BattleHooks::Reset();
        Engine engine;
        UiSystem::Install(engine).SetScreenSize(screen);
        BuildWindowCanvas();
        engine.Step(1.0 / 60);  // the canvas takes its reference by the screen's shape
        // Fetched again in each round, since the engine and the canvas with its controllers are
        // built anew for each screen.
        UIController* ui = UIController::instance;
        WindowController* wc = WindowController::instance;
        ASSERT_TRUE(ui && wc);
        std::vector<ClosableWindowCtrl*> windows = {
            ui->ShowMainMenuWindow(), ui->ShowAlertWindow("Leave Game?", "Sure?", "Yes", "No", nullptr, nullptr, true),
            ui->ShowMessageWindow("No Fuel!", 0), ui->ShowOverlayMessageWindow("Please wait...", -1),
            ui->ShowDailyRewardsWindow()};
        wc->TitleText->SetText("LOCAL MULTIPLAYER");
        engine.Step(1.0 / 60);
        for (ClosableWindowCtrl* w : windows) {
            ASSERT_NE(w, nullptr);
            // The rectangle to measure is the drawn panel, not the window's root. It is found by
            // name, "Frame" first and "Box" for windows without one; a window with neither ends
            // the test.
            GameObject* frame = w->gameObject()->FindDeep("Frame");
            if (!frame) frame = w->gameObject()->FindDeep("Box");
            ASSERT_NE(frame, nullptr) << w->gameObject()->name();
            EXPECT_TRUE(Inside(frame->GetComponent<RectTransform>()->worldRect(), screen)) << w->gameObject()->name();
        }
        const Rect title = wc->TitleText->GetComponent<RectTransform>()->worldRect();
        for (GameObject* corner : {wc->BackButton.Get(), wc->HomeButton.Get(), wc->CoinResourcePanel.Get()}) {
            const Rect r = corner->GetComponent<RectTransform>()->worldRect();
            EXPECT_TRUE(Inside(r, screen)) << corner->name();
            EXPECT_FALSE(Overlap(r, title)) << corner->name();
        }
        // Emptied while this round's engine still exists, because the hook table is global and
        // would carry these entries into the next round.
        StartupHooks::Get().windows = {};
    }
    BattleHooks::Reset();
}

}  // namespace
