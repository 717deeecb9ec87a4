/*
 * Registers a scene that plays a fixed tour of the interface. Loading it runs Build, which makes
 * the camera, the window canvas and an object whose routine calls UIController step by step. The
 * routine keeps no state and reaches the windows through the UIController and WindowController
 * singletons, which is why the canvas is built before the sample object is added.
 */
#include "game/ui/windows/WindowSampleScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowCanvas.h"
#include "game/ui/windows/WindowController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;

namespace {

// Opens one window each second of game time.
class WindowSample : public Component {
public:
    void Start() override { StartRoutine(_Run()); }

private:
    // Counted from Start, the message window opens at 0.5 s, the alert at 1.5, settings with the
    // arrow at 2.5, the logo at 4.5, the overlay message at 5.5 and the shop at 7. Changing one
    // wait shifts every later step, and with it any script timed against them.
    Routine _Run() {
        UIController* ui = UIController::instance;
        if (!ui) co_return;
        // The battle's message log: a refusal, the gas alert and a flank report.
        ui->ShowMessageLog("Reached maximum!", Color{1, 235.f / 255, 4.f / 255, 1}, false);
        ui->ShowMessageLog("GAS GAS GAS!", Color::White(), false);
        ui->ShowMessageLog("Enemy flanked!", Color{0.45f, 0.85f, 0.4f, 1}, true);
        co_await WaitForSeconds(0.5);
        ui->ShowMessageWindow("No Fuel!", 0);
        co_await WaitForSeconds(1);
        ui->ShowAlertWindow(
            "Leave Game?", "Are you sure want to leave the game?", "Yes", "No", [] { Log::Info("Sample alert: yes"); },
            [] { Log::Info("Sample alert: no"); }, true);
        co_await WaitForSeconds(1);
        ui->ShowSettingsWindow();  // back and home go through the curtain to the main menu
        if (WindowController* wc = WindowController::instance) ui->ShowTutorialArrow(wc->HomeButton.Get(), -90);
        co_await WaitForSeconds(1);
        ui->HideTutorialArrow();
        co_await WaitForSeconds(1);
        ui->ShowCompanyLogoWindow();
        co_await WaitForSeconds(1);
        // The logo is looked up by its singleton key; a null controller or a null result skips the
        // close.
        if (GameObject* logo =
                WindowController::instance ? WindowController::instance->GetSingleton("company_logo_window") : nullptr)
            logo->GetComponent<ClosableWindowCtrl>()->Close();
        ui->ShowOverlayMessageWindow("Please wait...", 1);
        co_await WaitForSeconds(1.5);
        ui->ShowShopWindow(286, nullptr, -1);
    }
};

void Build(Scene&) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = WindowStyle::kSky;
    BuildWindowCanvas();
    GameObject::Create("WindowSample")->AddComponent<WindowSample>();
}

}  // namespace

void RegisterWindowSampleScene() { SceneManager::Register("WindowSampleScene", Build); }
