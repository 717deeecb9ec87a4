/*
 * Shows a message above its sibling windows and may close it by a scheduler timer. Each new record
 * replaces the text, cancels the pending timer and starts another if asked.
 */
#include "game/ui/windows/OverlayMessageWindowCtrl.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/common/UtilsCommon.h"

OverlayMessageWindowCtrl* OverlayMessageWindowCtrl::instance = nullptr;

void OverlayMessageWindowCtrl::OnDestroy() {
    // The engine may already be gone at this point, so the timer is cancelled only if one is
    // found.
    if (_closeTimer)
        if (engine::Engine* e = engine::Engine::TryCurrent()) e->scheduler().CancelTimer(_closeTimer);
    if (instance == this) instance = nullptr;
}

void OverlayMessageWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    if (auto own = OptionsAs<OverlayMessageWindowOptions>()) _SetOptions(*own);
}

void OverlayMessageWindowCtrl::_SetOptions(const OverlayMessageWindowOptions& o) {
    instance = this;
    UtilsCommon::ChangeText(MessageText.Get(), o.message);
    engine::Scheduler& scheduler = engine::Engine::Current().scheduler();
    if (_closeTimer) scheduler.CancelTimer(_closeTimer);
    _closeTimer = {};
    // The limit is -1, not 0: a time of 0 still sets a timer, while -1 sets none.
    if (o.autoCloseTime > -1) {
        _closeTimer = scheduler.AddTimer(o.autoCloseTime, [] {
            if (OverlayMessageWindowCtrl* w = instance) {
                w->_closeTimer = {};
                w->Close();
            }
        });
    }
    MoveToTop();
}
