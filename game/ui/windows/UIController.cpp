#include "game/ui/windows/UIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

UIController* UIController::instance = nullptr;

namespace {

// Chrome flags of a show operation: B background, K back, H home, Ca cash,
// Co coin, F fuel, T truck, O over another window, P pop-up layer.
ClosableWindowOptionsPtr Plain(const char* flags, std::string singleton = {}, std::string title = {}) {
    auto o = std::make_shared<ClosableWindowOptions>();
    o->noQueue = true;
    o->singleton = std::move(singleton);
    o->title = std::move(title);
    const std::string f = std::string(" ") + flags + " ";
    auto has = [&](const char* code) { return f.find(std::string(" ") + code + " ") != std::string::npos; };
    o->showBG = has("B");
    o->showBackButton = has("K");
    o->showHomeButton = has("H");
    o->showCashResourcePanel = has("Ca");
    o->showCoinResourcePanel = has("Co");
    o->showFuelResourcePanel = has("F");
    o->showTruckContainer = has("T");
    o->isOverAnotherWindow = has("O");
    o->popupOverlay = has("P");
    return o;
}

}  // namespace

void UIController::Awake() {
    instance = this;
    if (Design) Design->SetActive(false);
    if (FPSCounter) FPSCounter->SetActive(false);
    if (ConnectionLostComponent) ConnectionLostComponent->SetActive(false);
    auto& hooks = BattleHooks::Get();
    hooks.uiOnMissionLoaded = [] {
        if (instance) instance->OnMissionLoaded();
    };
    hooks.uiOnMissionUnloaded = [] {
        if (instance) instance->OnMissionUnloaded();
    };
}

void UIController::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    auto& hooks = BattleHooks::Get();
    hooks.uiOnMissionLoaded = nullptr;
    hooks.uiOnMissionUnloaded = nullptr;
}

ClosableWindowCtrl* UIController::_Show(const std::string& windowPrefab, ClosableWindowOptionsPtr options) {
    if (!Templates::Has(windowPrefab)) {
        Log::Debug("No window \"" + windowPrefab + "\" in this build yet");
        return nullptr;
    }
    if (!WindowController::instance) {
        Log::Error("No WindowController to show \"" + windowPrefab + "\"");
        return nullptr;
    }
    return WindowController::instance->ShowWindow(windowPrefab, std::move(options));
}

ClosableWindowCtrl* UIController::ShowGameOverlayWindow() { return _Show(GameOverlayWindow, Plain("")); }
ClosableWindowCtrl* UIController::ShowCompanyLogoWindow() {
    return _Show(CompanyLogoWindow, Plain("", "company_logo_window"));
}
ClosableWindowCtrl* UIController::ShowMainMenuWindow() {
    return _Show(MainMenuWindow, Plain("B K Ca Co F T", "main_menu_window"));
}
ClosableWindowCtrl* UIController::ShowCustomBattleWindow() {
    return _Show(CustomBattleWindow, Plain("B K", "custom_battle_window"));
}
ClosableWindowCtrl* UIController::ShowTruckWindow() { return _Show(TruckWindow, Plain("K H Ca Co F T", "truck_window")); }
ClosableWindowCtrl* UIController::ShowPauseWindow() {
    if (BattleHooks::Get().TutorialPlaying()) return nullptr;
    return _Show(PauseWindow, Plain(""));
}
ClosableWindowCtrl* UIController::ShowMultiplayerWindow() {
    return _Show(MultiplayerWindow, Plain("B K H", {}, "MULTIPLAYER"));
}
ClosableWindowCtrl* UIController::ShowLocalGameWindow() {
    return _Show(LocalGameWindow, Plain("B K H", {}, "LOCAL MULTIPLAYER"));
}
ClosableWindowCtrl* UIController::ShowLoginWindow() { return _Show(LoginWindow, Plain("B")); }
ClosableWindowCtrl* UIController::ShowPVPWindow() { return _Show(PVPWindow, Plain("O")); }
ClosableWindowCtrl* UIController::ShowSocialMediaWindow() { return _Show(SocialMediaWindow, Plain("O")); }

void UIController::OnMissionLoaded() {
    SceneController* director = SceneController::instance;
    if (director && director->currentMissionType != Data::MissionType::LIVE_MAIN_MENU)
        _overlay = Ref<ClosableWindowCtrl>(ShowGameOverlayWindow());
    // The overlay's own OnMissionLoaded comes with the overlay window.
    if (BG) BG->SetActive(false);
}

void UIController::OnMissionUnloaded() {
    if (_overlay) _overlay->Close();
    _overlay.Reset();
    if (BG) BG->SetActive(true);
}
