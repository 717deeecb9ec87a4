#include "game/ui/overlay/GameOverlayWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/overlay/OverlayTemplates.h"

using namespace engine;

GameOverlayWindowCtrl* GameOverlayWindowCtrl::instance = nullptr;

void GameOverlayWindowCtrl::Awake() { instance = this; }

void GameOverlayWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameOverlayWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
}

void GameOverlayWindowCtrl::Close() { ClosableWindowCtrl::Close(); }

void GameOverlayWindowCtrl::OnMissionLoaded() {}

void RegisterOverlayTemplates() {
    static bool done = false;
    if (done) return;
    done = true;
    Templates::Register(GameOverlayWindowCtrl::kTemplate, [](GameObject& root) {
        auto* rect = root.GetComponent<RectTransform>();
        if (!rect) rect = root.AddComponent<RectTransform>();
        rect->Stretch();
        root.AddComponent<GameOverlayWindowCtrl>();
    });
}
