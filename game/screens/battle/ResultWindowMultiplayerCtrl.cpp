/*
 * Fills the result window of a two-player battle and turns its buttons into calls on the static
 * session link. The link's hooks may be empty, so each is tested before it is called. SetOptions
 * takes the totals from SceneController and the names from the link, so the link has to be filled
 * before the window is shown. The coin count is kept in a field apart from its text and drawn
 * again on each show.
 */
#include "game/screens/battle/ResultWindowMultiplayerCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/battle/director/SceneController.h"
#include "game/services/AdController.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

ResultWindowMultiplayerCtrl* ResultWindowMultiplayerCtrl::instance = nullptr;
MultiplayerSessionLink ResultWindowMultiplayerCtrl::session;

void ResultWindowMultiplayerCtrl::Awake() {
    ClosableWindowCtrl::Awake();
    instance = this;
}

void ResultWindowMultiplayerCtrl::OnDestroy() {
    // Another window may have taken the pointer since, so only the current holder clears it.
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void ResultWindowMultiplayerCtrl::SetGainedCoinCount(int count) {
    _gainedCoinCount = count;
    if (CoinCountText) CoinCountText->text = std::to_string(count);
}

void ResultWindowMultiplayerCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    auto own = OptionsAs<ResultWindowMultiplayerOptions>();
    // With options of another type the texts and the x3 flag stay as they were.
    if (!own) return;
    instance = this;
    _isUsedX3Reward = false;
    if (X3Panel) X3Panel->SetActive(!session.localWifi);
    const SceneController* sc = SceneController::instance;
    if (SpentText) SpentText->text = std::to_string(sc ? sc->totalExpense : 0);
    if (DeathsText) DeathsText->text = std::to_string(sc ? sc->deathCount : 0);
    if (UserComponent) UserComponent->text = session.playerName;
    if (OpponentComponent) OpponentComponent->text = session.opponentName;
    if (UserWinnerMark) UserWinnerMark->SetActive(own->victory);
    if (OpponentWinnerMark) OpponentWinnerMark->SetActive(!own->victory);
    if (TryAgainButton) TryAgainButton->SetActive(session.localWifi);
    // Draws the stored count again, since it may have been set before the window was shown.
    SetGainedCoinCount(_gainedCoinCount);
}

void ResultWindowMultiplayerCtrl::OnClickMainMenuButton() {
    if (SceneController::instance) SceneController::instance->UnloadMission();
    if (session.destroyQuickGame) session.destroyQuickGame();
    if (UIController::instance) UIController::instance->ShowMainMenuWindow();
    Close();
    if (AdController::instance) AdController::instance->ShowNonRewardAd();
}

void ResultWindowMultiplayerCtrl::OnClickTryAgainButton() {
    // A missing hook counts as a disconnected opponent, so no restart is tried.
    if (!session.opponentConnected || !session.opponentConnected()) {
        if (UIController::instance) UIController::instance->ShowMessageWindow("Opponent disconnected!", 3);
        return;
    }
    if (session.emitEvent) session.emitEvent("restartGame", nlohmann::ordered_json::object());
    if (session.restartGame) session.restartGame();
}

void ResultWindowMultiplayerCtrl::OnClickGainResourcesPanel() {
    if (session.localWifi || _gainedCoinCount <= 0 || _isUsedX3Reward || !session.showRewardAd) return;
    // The ad ends later, perhaps after the window is gone, so the callback holds a Ref and tests
    // it.
    Ref<ResultWindowMultiplayerCtrl> self(this);
    session.showRewardAd([self] {
        if (!self || self->_isUsedX3Reward) return;
        if (session.track) session.track("reward_ad_finished");
        self->_isUsedX3Reward = true;
        // The flag is already set, so a second completion returns early: 40 coins become 120, not
        // 360.
        self->SetGainedCoinCount(self->_gainedCoinCount * 3);
        if (self->X3Panel) self->X3Panel->SetActive(false);
    });
}
