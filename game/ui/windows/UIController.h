#pragma once
// The one door through which the game opens windows. Each show operation fills
// an options record with the window's fixed chrome flags and hands it to
// WindowController::ShowWindow. Windows that are not built yet (no template
// registered under their name) are skipped with a log line.
#include <string>

#include "engine/core/Component.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

class UIController : public engine::Component {
public:
    static UIController* instance;

    // Window templates, by name.
    std::string GameOverlayWindow = "GameOverlayWindow";
    std::string CompanyLogoWindow = "CompanyLogoWindow";
    std::string MainMenuWindow = "MainMenuWindow";
    std::string CustomBattleWindow = "CustomBattleWindow";
    std::string TruckWindow = "TruckWindow";
    std::string PauseWindow = "PauseWindow";
    std::string MultiplayerWindow = "MultiplayerWindow";
    std::string LocalGameWindow = "LocalGameWindow";
    std::string LoginWindow = "LoginWindow";
    std::string PVPWindow = "PVPWindow";
    std::string SocialMediaWindow = "SocialMediaWindow";

    // Scene parts.
    engine::Ref<engine::GameObject> BG;  // the interface background between battles
    engine::Ref<engine::GameObject> Design;
    engine::Ref<engine::GameObject> FPSCounter;
    engine::Ref<engine::GameObject> ConnectionLostComponent;
    engine::Ref<engine::GameObject> SocketConnectionIndicator;

    void Awake() override;
    void OnDestroy() override;

    // Show operations of the windows whose options are the plain record.
    ClosableWindowCtrl* ShowGameOverlayWindow();
    ClosableWindowCtrl* ShowCompanyLogoWindow();
    ClosableWindowCtrl* ShowMainMenuWindow();
    ClosableWindowCtrl* ShowCustomBattleWindow();
    ClosableWindowCtrl* ShowTruckWindow();
    ClosableWindowCtrl* ShowPauseWindow();  // nothing while a tutorial plays
    ClosableWindowCtrl* ShowMultiplayerWindow();
    ClosableWindowCtrl* ShowLocalGameWindow();
    ClosableWindowCtrl* ShowLoginWindow();
    ClosableWindowCtrl* ShowPVPWindow();
    ClosableWindowCtrl* ShowSocialMediaWindow();

    // Battle hooks.
    void OnMissionLoaded();
    void OnMissionUnloaded();

private:
    ClosableWindowCtrl* _Show(const std::string& windowPrefab, ClosableWindowOptionsPtr options);
    engine::Ref<ClosableWindowCtrl> _overlay;
};
