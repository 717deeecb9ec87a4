/*
 * Puts a message into the window and, for a positive time, starts the base class's real-time
 * close.
 */
#include "game/ui/windows/MessageWindowCtrl.h"

#include "engine/ui/Text.h"
#include "game/common/UtilsCommon.h"

MessageWindowCtrl* MessageWindowCtrl::instance = nullptr;

void MessageWindowCtrl::Awake() { instance = this; }

void MessageWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MessageWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    if (auto own = OptionsAs<MessageWindowOptions>()) _SetOptions(*own);
}

void MessageWindowCtrl::_SetOptions(const MessageWindowOptions& o) {
    UtilsCommon::ChangeText(MessageText.Get(), o.message);
    // Stopped even when no new count follows; otherwise an earlier message's count would close a
    // message meant to stay.
    StopCloseRoutine();
    if (o.time > 0) CloseAfterRealTime(o.time);
}

void MessageWindowCtrl::OnClickCloseButton() {
    StopCloseRoutine();
    Close();
}
