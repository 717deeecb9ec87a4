#pragma once
// The battle overlay: the window over the battle scene while a mission runs.
#include "game/ui/windows/ClosableWindowCtrl.h"

struct GameOverlayWindowOptions : ClosableWindowOptions {};

class GameOverlayWindowCtrl : public ClosableWindowCtrl {
public:
    static constexpr const char* kTemplate = "GameOverlayWindow";
    static GameOverlayWindowCtrl* instance;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Close() override;

    // The mission's stage is built: the overlay takes the mission's units and bars.
    void OnMissionLoaded();
};
