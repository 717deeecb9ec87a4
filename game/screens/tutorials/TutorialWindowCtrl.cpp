/*
 * Fills, shows and closes two tutorial windows: a card that can pause the battle and a message
 * strip that fades out. SetOptions is the entry point of both; it takes over the shared instance
 * pointer and writes the texts. The card's Close resumes the battle, tells its listeners and then
 * closes through the base class. The strip's Close only starts a fade, and the end of that fade
 * does the closing.
 */
#include "game/screens/tutorials/TutorialWindowCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/common/UtilsCommon.h"

using namespace engine;

TutorialWindowCtrl* TutorialWindowCtrl::instance = nullptr;
TutorialMessageWindowCtrl* TutorialMessageWindowCtrl::instance = nullptr;

namespace {
void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
// Does nothing when no battle scene is running.
void PauseBattle(bool on) {
    if (SceneController* director = SceneController::instance) director->Pause(on);
}
}  // namespace

// ---- Tutorial window ----

void TutorialWindowCtrl::Awake() { instance = this; }

void TutorialWindowCtrl::OnDestroy() {
    // A newer window may have taken the pointer already; it must not be cleared by the older one
    // going away.
    if (instance == this) instance = nullptr;
}

void TutorialWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
    _options = OptionsAs<TutorialWindowOptions>();
    if (!_options) {
        Log::Warning("Tutorial window opened without its options");
        _options = std::make_shared<TutorialWindowOptions>();
    }
    UtilsCommon::ChangeText(Title.Get(), _options->caption);
    UtilsCommon::ChangeText(Description.Get(), _options->description);
    const std::string& picture = _options->imageName;
    SetActive(MoneyResourceThumb, picture == "courage_resource_thumb");
    SetActive(DragNDropThumb, picture == "drag_n_drop_thumb");
    SetActive(RagePointsResourceThumb, picture == "rage_points_resource_thumb");
    SetActive(SwipeThumb, picture == "swipe_thumb");
    // The texts take the picture's place when there is none.
    const bool shown = picture == "courage_resource_thumb" || picture == "drag_n_drop_thumb" ||
                       picture == "rage_points_resource_thumb" || picture == "swipe_thumb";
    // In a 600-wide parent, a stretched text with a centred pivot runs from 200 to 580 beside a
    // picture and from 30 to 570 without one.
    for (Text* text : {Title.Get(), Description.Get(), TapHint ? TapHint->GetComponent<Text>() : nullptr})
        if (auto* rt = text ? text->gameObject()->GetComponent<RectTransform>() : nullptr) {
            rt->anchoredPosition.x = shown ? kTextShift : 0.f;
            rt->sizeDelta.x = shown ? -220.f : -60.f;
        }
    // This also passes false on, so a card that needs no pause resumes a paused battle.
    PauseBattle(_options->pauseNeeded);
    EnableCloseOnOutsideClick(true);
}

// SetOptions turns this on each time, so a caller that wants it off has to call after SetOptions.
void TutorialWindowCtrl::EnableCloseOnOutsideClick(bool on) {
    _closeOnOutsideClick = on;
    // Without it the battle under the window takes the taps.
    if (BG) {
        BG->raycastTarget = on;
        BG->color.a = on ? kDimAlpha : 0.f;
    }
    SetActive(TapHint, on);
}

void TutorialWindowCtrl::Close() {
    if (isClosing) return;
    // The battle resumes before the listeners run, so a listener that opens another pausing card
    // does not have its pause undone here.
    PauseBattle(false);
    OnClose.Invoke();
    ClosableWindowCtrl::Close();
}

// ---- Message strip ----

void TutorialMessageWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TutorialMessageWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
    // Shown again while it was sliding away: it stays.
    if (_hideRoutine) StopRoutine(_hideRoutine);
    // With the old fade stopped and both marks cleared, that fade cannot close the strip under its
    // new message, and Close can start a fresh one.
    _hideRoutine = {};
    _hiding = false;
    if (Animator) Animator->alpha = 1;
    auto options = OptionsAs<TutorialMessageWindowOptions>();
    UtilsCommon::ChangeText(MessageText.Get(), options ? options->message : std::string());
}

void TutorialMessageWindowCtrl::Close() {
    if (_hiding || isClosing) return;
    _hiding = true;
    _hideRoutine = StartRoutine(_Hide());
}

// Eight waits of 0.03125 s make up the 0.25 s; alpha goes 0.875, 0.75 and so on down to 0. The
// waits use real time, so a paused game does not hold the strip on screen.
Routine TutorialMessageWindowCtrl::_Hide() {
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        co_await WaitForSecondsRealtime(kHideSeconds / steps);
        if (Animator) Animator->alpha = std::max(0.f, 1.f - float(i) / steps);
    }
    _hideRoutine = {};
    OnAnimationEndEvent();
}

void TutorialMessageWindowCtrl::OnAnimationEndEvent() {
    _hiding = false;
    // Calls the base class directly, because the strip's own Close would begin another fade.
    ClosableWindowCtrl::Close();
}
