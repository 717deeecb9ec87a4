/*
 * Runs two kinds of booster button. The first is filled by SetData, which resets the preparation
 * progress and calls Refresh; Refresh shows the count or timer and starts the progress if the
 * booster is active, Update drains the filler, and a click uses the booster or leads to the shop.
 * The older button shows the stored count, or a countdown while its booster runs. Both read their
 * counts from the player store, and a missing store counts as 0.
 */
#include "game/ui/overlay/BoosterPackItemCtrl.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/data/BoosterPackItemData.h"
#include "game/data/Items.h"
#include "game/storage/LocalStore.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/widgets/CountDownTimerCtrl.h"
#include "game/ui/widgets/WidgetSprites.h"

using namespace engine;

// Shared by all buttons and allowed to stay empty: without dropBoosterPack a click goes by the
// stored count, and without boosterActive no booster counts as active.
std::function<bool(int itemId)> BoosterPackItemCtrl::dropBoosterPack;
std::function<bool(int itemId)> BoosterPackItemCtrl::boosterActive;

namespace {
constexpr int kReinforcement = 649, kArtillerySupport = 650, kMedicKit = 651;
constexpr int kBoosterShop = 658;
void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
int StoredCount(int id) { return LocalStore::instance ? LocalStore::instance->GetBoosterCount(id) : 0; }
}  // namespace

void BoosterPackItemCtrl::SetData(const BoosterPackItemOptions& data) {
    _data = data;
    _itemData = Items::instance ? Items::instance->GetBoosterPackItem(data.itemId) : nullptr;
    // An id without a record leaves the widgets as they were, although the new options are already
    // held.
    if (!_itemData) return;
    if (Icon) {
        Icon->sprite = WidgetSprites::Get(_itemData->spriteName);
        // White shows the sprite in its own colours; without a sprite the plain image is tinted so
        // the boosters can still be told apart.
        if (Icon->sprite) Icon->color = Color::White();
        else
            Icon->color = _data.itemId == kArtillerySupport ? boosterAttackColor
                          : _data.itemId == kMedicKit       ? boosterShieldColor
                                                            : boosterProductionColor;
    }
    // Has to come before Refresh: a button reused for another item would otherwise still be marked
    // as started, and Refresh would not begin the new item's progress.
    StopProgressForPrepare();
    Refresh();
    ShowTutorialIfNeeded();
}

void BoosterPackItemCtrl::Refresh() {
    const int count = StoredCount(_data.itemId);
    if (CountText) CountText->SetText(std::to_string(count));
    // A timer of -1 shows the count, a positive one shows the countdown, and 0 shows neither.
    SetActive(CountPanel, _data.timer == -1);
    if (CountDownTimer) {
        CountDownTimer->gameObject()->SetActive(_data.timer > 0);
        if (_data.timer > 0) CountDownTimer->SetTime(_data.timer);
    }
    // The started check keeps repeated refreshes from setting a running progress back to full.
    if (IsBoosterPackActive() && !_progressStarted) StartProgressForPrepare();
    SetActive(PlusButton, count <= 0);
}

bool BoosterPackItemCtrl::IsBoosterPackActive() const {
    // The reinforcement, artillery-support and medic-kit effects come with the
    // battle's special actions; until the director runs them none is active.
    return boosterActive &&
           (_data.itemId == kReinforcement || _data.itemId == kArtillerySupport || _data.itemId == kMedicKit) &&
           boosterActive(_data.itemId);
}

void BoosterPackItemCtrl::StartProgressForPrepare() {
    _progressDuration = _itemData ? _itemData->prepareTime : 0;
    _progressStartTime = Time::time();
    _progressStarted = true;
    if (CanvasGroup) CanvasGroup->alpha = 0.5f;
    if (ProgressFiller) {
        ProgressFiller->gameObject()->SetActive(true);
        ProgressFiller->SetFillAmount(1);
    }
    // A missing record or a zero prepare time ends the progress at once, which restores the full
    // opacity and hides the filler.
    if (_progressDuration <= 0) StopProgressForPrepare();
}

void BoosterPackItemCtrl::StopProgressForPrepare() {
    _progressStarted = false;
    if (CanvasGroup) CanvasGroup->alpha = 1;
    if (ProgressFiller) ProgressFiller->gameObject()->SetActive(false);
}

void BoosterPackItemCtrl::Update() {
    if (!_progressStarted) return;
    const double elapsed = Time::time() - _progressStartTime;
    // The duration is tested before it is used as a divisor. With a duration of 10 seconds and 4
    // elapsed, the filler stands at 0.6.
    if (_progressDuration <= 0 || elapsed >= _progressDuration) StopProgressForPrepare();
    else if (ProgressFiller) ProgressFiller->SetFillAmount(1.f - float(elapsed / _progressDuration));
}

void BoosterPackItemCtrl::OnClickThis() {
    // Listeners hear every click, including those ignored below while the booster is active or
    // preparing.
    OnClick.Invoke();
    if (IsBoosterPackActive() || _progressStarted) return;
    const SceneController* d = SceneController::instance;
    if (GameOverlayWindowCtrl::instance && d && !d->warEnded) {
        // A refused drop, or an empty stock when no hook is set, opens the booster shop instead.
        // After the war has ended neither happens.
        const bool used = dropBoosterPack ? dropBoosterPack(_data.itemId) : StoredCount(_data.itemId) > 0;
        if (!used) CallHook(BattleHooks::Get().showShopWindow, kBoosterShop);
    }
    if (GameOverlayWindowCtrl::tutorialHints.hideArrow) GameOverlayWindowCtrl::tutorialHints.hideArrow();
}

void BoosterPackItemCtrl::ShowTutorialIfNeeded() {
    LocalStore* store = LocalStore::instance;
    if (!store || store->GetDataInt("is_booster_tutorial_shown", 0) != 0) return;
    if (GameOverlayWindowCtrl::tutorialHints.showArrow) GameOverlayWindowCtrl::tutorialHints.showArrow(gameObject(), 0);
    // The stored flag makes this a one-time hint: of several buttons filled in a row, only the
    // first gets the arrow.
    store->SetData("is_booster_tutorial_shown", 1);
}

// ---- The older booster button ----

void BoosterPackItemButtonCtrl::Init() {
    _boosterPackItemData = Items::instance ? Items::instance->GetBoosterPackItem(id) : nullptr;
    SetActive(Glow, false);
    _RefreshText();
}

void BoosterPackItemButtonCtrl::_RefreshText() {
    // While the booster runs the text belongs to the countdown, so the count is not written over
    // it.
    if (Text && !_startedUsingBoosterPack) Text->SetText(std::to_string(StoredCount(id)));
}

void BoosterPackItemButtonCtrl::OnClickThis() {
    // The purchase window comes with the shop; until then the button opens the booster shop.
    CallHook(BattleHooks::Get().showShopWindow, kBoosterShop);
    _RefreshText();
}

void BoosterPackItemButtonCtrl::SetLocked(bool isTrue) {
    isLocked = isTrue;
    SetActive(LockImage, isTrue);
    SetActive(DisableOverlay, isTrue);
}

void BoosterPackItemButtonCtrl::StopUsingBoosterPack() {
    // Cleared before the refresh, which would otherwise skip writing the count.
    _startedUsingBoosterPack = false;
    SetActive(Glow, false);
    _RefreshText();
}

void BoosterPackItemButtonCtrl::Update() {
    if (!_startedUsingBoosterPack) return;
    _remainingTime -= Time::deltaTime();
    if (_remainingTime <= 0) {
        _remainingTime = 0;
        StopUsingBoosterPack();
        // Returning here keeps "00:00" from replacing the count that was just put back.
        return;
    }
    // Fractions are dropped: 75.9 seconds shows as "01:15". Even the largest 32-bit int gives only
    // 8 digits of minutes, so the buffer of 16 holds the text.
    const int s = int(_remainingTime);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    if (Text) Text->SetText(text);
}
