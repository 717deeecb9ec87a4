/*
 * Holds the battle paused while the player chooses to resume, leave or restart. SetOptions pauses
 * the scene and fills the labels, and each way out lifts the pause before the window closes.
 * Leaving and restarting run in two steps: the click asks for the loading curtain, and the
 * callback given to it does the actual change. _curtainPending spans those two steps and blocks
 * the other ways out in between.
 */
#include "game/screens/battle/PauseWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/data/BossItemData.h"
#include "game/data/Items.h"
#include "game/services/AdController.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/LoadingWindowCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;

PauseWindowCtrl* PauseWindowCtrl::instance = nullptr;

// The result window restarts through this function too. Without a scene controller it does
// nothing.
void RestartRunningBattle() {
    SceneController* sc = SceneController::instance;
    if (!sc) return;
    if (sc->currentMissionType == Data::MissionType::CUSTOM) sc->RestartCustomCampaign();
    else sc->RestartMission();
}

void PauseWindowCtrl::Awake() {
    ClosableWindowCtrl::Awake();
    instance = this;
}

void PauseWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void PauseWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
    // Cleared on every opening, so a flag left from an earlier use cannot block the buttons.
    _curtainPending = false;
    SceneController* sc = SceneController::instance;
    if (!sc) return;
    sc->Pause(true);
    // Mission types other than these two leave both labels as they are.
    if (sc->currentMissionType == Data::MissionType::CAMPAIGN) {
        if (MissionLabel) MissionLabel->text = "CAMPAIGN";
        if (MissionText) MissionText->text = std::to_string(sc->currentMission);
    } else if (sc->currentMissionType == Data::MissionType::BOSSES) {
        const Data::BossItemData* boss = Items::instance ? Items::instance->GetBossItem(sc->currentMission) : nullptr;
        if (MissionLabel) MissionLabel->text = "BOSS";
        if (MissionText) MissionText->text = boss ? boss->name : "";
    }
    if (PlayButtonResourceItem)
        PlayButtonResourceItem->text = std::to_string(Items::instance ? Items::instance->missionCost : 0);
    const SoundController* sound = SoundController::instance;
    // Either channel being on counts as sound on, and so does having no sound controller.
    _ShowSoundState(!sound || sound->isSoundEffectsOn || sound->isMusicOn);
}

void PauseWindowCtrl::_ShowSoundState(bool on) {
    if (SoundButtonText) SoundButtonText->text = on ? "SOUND ON" : "SOUND OFF";
    if (SoundButtonImage) SoundButtonImage->color = on ? WindowStyle::kOlive : WindowStyle::kSlateLight;
}

// Ignored once a curtain is on its way, since the battle would otherwise run on until the pending
// change takes it over.
void PauseWindowCtrl::OnClickResumeButton() {
    if (_curtainPending) return;
    if (SceneController::instance) SceneController::instance->Pause(false);
    Close();
}

void PauseWindowCtrl::OnClickMuteButton() {
    SoundController* sound = SoundController::instance;
    if (!sound) return;
    // One button drives two settings, so a mixed state is first muted: with effects off and music
    // on, the first tap mutes and the next turns sound on again.
    const bool allOff = !sound->isSoundEffectsOn && !sound->isMusicOn;
    sound->Mute(!allOff);
    _ShowSoundState(allOff);
}

void PauseWindowCtrl::OnClickMenuButton() {
    if (_curtainPending || !UIController::instance) return;
    // The callback runs through this reference and tests it before use, because the window may be
    // gone by then.
    Ref<PauseWindowCtrl> self(this);
    // The flag follows the returned window: if no curtain could be opened, it stays false and the
    // buttons keep working.
    _curtainPending = UIController::instance->ShowLoadingWindow([self] {
        if (AdController::instance) AdController::instance->ShowNonRewardAd();
        if (SceneController* sc = SceneController::instance) {
            sc->Pause(false);
            sc->UnloadMission();
        }
        if (UIController::instance) UIController::instance->ShowMainMenuWindow();
        if (self) self->Close();
    }) != nullptr;
}

void PauseWindowCtrl::OnClickRetryButton() {
    SceneController* sc = SceneController::instance;
    if (_curtainPending || !sc || !UIController::instance) return;
    // Fuel is compared here before any curtain is requested, so a player who cannot pay never sees
    // the screen covered.
    const int cost = Items::instance ? Items::instance->missionCost : 0;
    // Short of fuel: the cost operation shows its refusal and nothing else happens.
    if (!LocalStore::instance || LocalStore::instance->fuelCount() < cost) {
        sc->UseCost(SceneController::kFuel, cost);
        return;
    }
    Ref<PauseWindowCtrl> self(this);
    _curtainPending = UIController::instance->ShowLoadingWindow([self, cost] {
        SceneController* sc = SceneController::instance;
        if (!sc) return;
        // The fuel is paid once, when the screen is covered.
        if (!sc->UseCost(SceneController::kFuel, cost)) {
            if (self) self->_curtainPending = false;
            if (LoadingWindowCtrl::instance) LoadingWindowCtrl::instance->Close();
            return;
        }
        if (AdController::instance) AdController::instance->ShowNonRewardAd();
        sc->Pause(false);
        RestartRunningBattle();
        if (self) self->Close();
    }) != nullptr;
}
