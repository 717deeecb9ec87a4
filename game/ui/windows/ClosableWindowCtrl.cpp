/*
 * Runs a window's life from showing to closing, with isClosing as the state its steps share:
 * SetOptions clears it, Close sets it, and CloseEvent and the bound buttons test it. With an
 * animator, Close fires the hide trigger and calls the controller's closing actions at once, while
 * the rest waits for CloseEvent. Without one, the controller closes the window directly.
 */
#include "game/ui/windows/ClosableWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "game/common/StartupHooks.h"
#include "game/common/UtilsCommon.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

void ClosableWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    options = std::move(o);
    // Virtual calls, so a window's own back and home steps are the ones bound.
    homeButtonAction = [this] { OnClickHomeButton(); };
    backButtonAction = [this] { OnClickBackButton(); };
    if (WindowAnimator) WindowAnimator->SetTrigger(kShowTrigger);
    isClosing = false;
}

void ClosableWindowCtrl::Close() {
    // A second close while the first one runs would reset the chrome and the
    // back/home list twice.
    if (isClosing) return;
    isClosing = true;
    WindowController* wc = WindowController::instance;
    if (!WindowAnimator) {
        if (wc) wc->CloseWindow(this);
        return;
    }
    WindowAnimator->SetTrigger(kHideTrigger);
    if (wc) wc->CloseWindowActions(this);
}

void ClosableWindowCtrl::CloseEvent() {
    // A window shown again during its closing animation stays open.
    if (!isClosing) return;
    if (WindowController::instance) WindowController::instance->CloseWindowEvent(this);
}

void ClosableWindowCtrl::Hide() {
    gameObject()->SetActive(false);
    // The shared background is touched only for a window whose options asked for it.
    if (options && options->showBG && WindowController::instance && WindowController::instance->BG)
        WindowController::instance->BG->SetActive(false);
}

void ClosableWindowCtrl::Unhide() {
    gameObject()->SetActive(true);
    if (options && options->showBG && WindowController::instance && WindowController::instance->BG)
        WindowController::instance->BG->SetActive(true);
}

void ClosableWindowCtrl::OnClickHomeButton() { _GoToMainMenu(); }
void ClosableWindowCtrl::OnClickBackButton() { _GoToMainMenu(); }

// The work is packed into a step that is handed to the loading curtain when there is one and runs
// at once otherwise. The window may be gone by the time the step runs, so it holds a Ref, tests it
// before Close and reads the controller again.
void ClosableWindowCtrl::_GoToMainMenu() {
    if (isClosing) return;
    Ref<ClosableWindowCtrl> self(this);
    WindowController* wc = WindowController::instance;
    auto step = [self] {
        if (self) self->Close();
        WindowController* w = WindowController::instance;
        if (w && w->showMainMenu) w->showMainMenu();
        else if (const auto& show = StartupHooks::Get().windows.showMainMenuWindow) show();
    };
    if (wc && wc->showLoadingCurtain) wc->showLoadingCurtain(step);
    else step();
}

bool ClosableWindowCtrl::IsActive() const {
    return gameObject() && !IsDestroying() && !gameObject()->IsDestroying() && gameObject()->activeSelf();
}

void ClosableWindowCtrl::MoveToTop() { gameObject()->SetAsLastSibling(); }

void ClosableWindowCtrl::BindButton(Button* button, std::function<void()> handler) {
    if (!button || !handler) return;
    Ref<ClosableWindowCtrl> self(this);
    // The test is made at press time, so a handler that closes the window does not run again on a
    // second press during the closing animation.
    button->onClick.Add([self, handler = std::move(handler)] {
        if (self && !self->isClosing) handler();
    });
}

void ClosableWindowCtrl::CloseAfterRealTime(float seconds) {
    StopCloseRoutine();
    _closeRoutine = StartRoutine(_CloseAfter(seconds));
}

void ClosableWindowCtrl::StopCloseRoutine() {
    if (_closeRoutine) StopRoutine(_closeRoutine);
    _closeRoutine = {};
}

engine::Routine ClosableWindowCtrl::_CloseAfter(float seconds) {
    co_await UtilsCommon::WaitForRealTime(seconds);
    // The handle is dropped before Close, so a StopCloseRoutine call made while closing does not
    // try to stop the routine that is running it.
    _closeRoutine = {};
    Close();
}
