/*
 * Fills the briefing window for the battle about to start, runs a timed progress bar, then hands
 * over to the battle. Both SetOptions overloads lead to Init, which picks the labels from the
 * scene director's mission type and the mission number from the options. Init then starts the
 * _Loading routine, whose last step asks for the curtain and passes it a callback that starts the
 * battle and closes this window. Because the window is reused, Init has to reset whatever an
 * earlier battle left behind.
 */
#include "game/screens/battle/MissionLoadingWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/battle/director/SceneController.h"
#include "game/data/BossItemData.h"
#include "game/data/Items.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

MissionLoadingWindowCtrl* MissionLoadingWindowCtrl::instance = nullptr;

// Clears the shared pointer only when it still points here, so a newer window that has taken the
// slot keeps it.
void MissionLoadingWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void MissionLoadingWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(o);
    if (auto own = OptionsAs<MissionLoadingWindowOptions>()) SetOptions(own);
}

void MissionLoadingWindowCtrl::SetOptions(const std::shared_ptr<MissionLoadingWindowOptions>& o) {
    instance = this;
    _options = o;
    Init();
}

void MissionLoadingWindowCtrl::Init() {
    // The template's texts can be read only on the first pass, because the lines further down
    // overwrite those same labels.
    if (!_templateKept) {
        _templateKept = true;
        if (MissionLabel) _templateLabel = MissionLabel->text;
        if (MissionText) _templateText = MissionText->text;
    }
    const SceneController* sc = SceneController::instance;
    const Data::MissionType type = sc ? sc->currentMissionType : Data::MissionType::CAMPAIGN;
    const int mission = _options ? _options->mission : 0;
    std::string label = _templateLabel, text = _templateText, bossName;
    if (type == Data::MissionType::CUSTOM) {
        label = "CUSTOM";
        text = "BATTLE";
    } else if (type == Data::MissionType::CAMPAIGN) {
        label = "MISSION";
        text = std::to_string(mission);
    } else if (type == Data::MissionType::BOSSES) {
        // The boss is looked up by the director's current mission, not by the number in the
        // options. An unknown boss leaves bossName empty, which hides BossContainer below.
        const Data::BossItemData* boss =
            Items::instance && sc ? Items::instance->GetBossItem(sc->currentMission) : nullptr;
        label = "BOSS";
        text = boss ? boss->name : "";
        bossName = text;
    }
    if (MissionLabel) MissionLabel->text = label;
    if (MissionText) MissionText->text = text;
    if (BossContainer) BossContainer->SetActive(!bossName.empty());
    if (BossNameText) BossNameText->text = bossName;
    if (HintText) {
        // Hints start with mission 3, and an empty list hides the text instead of being indexed.
        const bool show = mission > 2 && !hints.empty();
        HintText->gameObject()->SetActive(show);
        if (show) HintText->text = hints[Random::Fx().Range(0, static_cast<int>(hints.size()))];
    }
    // A routine left from an earlier opening must stop first, or two would drive the bar and both
    // would start the battle.
    if (_loading) StopRoutine(_loading);
    _loading = StartRoutine(_Loading());
}

Routine MissionLoadingWindowCtrl::_Loading() {
    // Pairs of bar value and the wait after it. The waits add up to 0.5 + 0.5 + 1.0 + 0.5 + 1.5 =
    // 4.0 seconds, so a change here must be matched in kLoadingSeconds.
    const std::pair<float, double> steps[] = {{0.f, 0.5}, {0.5f, 0.5}, {0.5f, 1.0}, {0.8f, 0.5}, {0.9f, 1.5}};
    for (const auto& [progress, wait] : steps) {
        if (ProgressPanel) ProgressPanel->SetProgress(progress);
        co_await WaitForSeconds(wait);
    }
    // The routine is about to end by itself, so the handle is dropped and a later Init has nothing
    // to stop.
    _loading = {};
    if (ProgressPanel) ProgressPanel->SetProgress(1.f);
    // The callback may run after this window is gone, so it holds a Ref and tests it before
    // closing.
    Ref<MissionLoadingWindowCtrl> self(this);
    auto loaded = [self] {
        if (SceneController::instance) SceneController::instance->OnMissionLoaded();
        if (self) self->Close();
    };
    // A curtain already up would swallow the request: start the battle at once.
    if (!UIController::instance || !UIController::instance->ShowLoadingWindow(loaded)) loaded();
}
