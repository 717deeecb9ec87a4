/*
 * Runs two clocks from each opening: Update fades the curtain in on unscaled time and fires the
 * callback at full cover, while a scheduler timer closes the window. _SetOptions restarts both, so
 * the same window can be shown again.
 */
#include "game/ui/windows/LoadingWindowCtrl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

LoadingWindowCtrl* LoadingWindowCtrl::instance = nullptr;

void LoadingWindowCtrl::Awake() { instance = this; }

void LoadingWindowCtrl::OnDestroy() {
    // The engine may already be gone when the window is destroyed, so it is looked up with
    // TryCurrent and tested.
    if (_closeTimer)
        if (engine::Engine* e = engine::Engine::TryCurrent()) e->scheduler().CancelTimer(_closeTimer);
    if (instance == this) instance = nullptr;
}

void LoadingWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    if (auto own = OptionsAs<LoadingWindowOptions>()) _SetOptions(own);
}

void LoadingWindowCtrl::_SetOptions(const std::shared_ptr<LoadingWindowOptions>& o) {
    _options = o;
    _shown = 0;
    _covered = false;
    if (Curtain) Curtain->alpha = 0;
    engine::Scheduler& scheduler = engine::Engine::Current().scheduler();
    // A timer left from an earlier showing would close this one too soon.
    if (_closeTimer) scheduler.CancelTimer(_closeTimer);
    engine::Ref<LoadingWindowCtrl> self(this);
    _closeTimer = scheduler.AddTimer(0.5, [self] {
        if (!self) return;
        self->_closeTimer = {};
        self->Close();
    });
}

// The curtain's animation: fades in over kCoverSeconds of real time, then
// raises its event once.
void LoadingWindowCtrl::Update() {
    if (_covered || !_options) return;
    _shown += engine::Time::unscaledDeltaTime();
    // After 0.05 s the alpha is 0.05 / 0.2 = 0.25; a long frame that reaches 0.3 s is held at 1.
    const float k = std::clamp(_shown / kCoverSeconds, 0.f, 1.f);
    if (Curtain) Curtain->alpha = k;
    if (k >= 1) {
        // Set before the callback, so a callback that shows this window again keeps the fresh
        // state.
        _covered = true;
        OnCallbackAction();
    }
}

void LoadingWindowCtrl::OnCallbackAction() {
    auto o = _options;
    if (o && o->callback) o->callback();
}
