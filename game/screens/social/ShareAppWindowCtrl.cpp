/*
 * Hands the share text to the platform and pays for the first share once the game has the focus.
 * The button stores the flag and starts the share; Update waits for the focus, pays, asks for a
 * cloud save and closes the window. A share that fails to start rolls the button's changes back.
 */
#include "game/screens/social/ShareAppWindowCtrl.h"

#include "engine/input/Input.h"
#include "game/common/UtilsCommon.h"
#include "game/screens/social/SocialServices.h"

ShareAppWindowCtrl* ShareAppWindowCtrl::instance = nullptr;

namespace {
constexpr const char* kFlag = "shared_app";
}

bool ShareAppWindowCtrl::IsOffered() { return !SocialServices::Flag(kFlag); }

void ShareAppWindowCtrl::Awake() { instance = this; }

void ShareAppWindowCtrl::OnEnable() {
    isFocus = engine::Input::hasFocus();
    // The callback captures this, so OnDisable has to remove it by its token.
    _focusToken = engine::Input::onApplicationFocus().Add([this](bool focused) { OnApplicationFocus(focused); });
}

void ShareAppWindowCtrl::OnDisable() {
    engine::Input::onApplicationFocus().Remove(_focusToken);
    _focusToken = 0;
}

void ShareAppWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ShareAppWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    if (!OptionsAs<ShareAppWindowOptions>()) return;
    _rewardCount = SocialServices::RewardOf("SHARE_APP_REWARD", _rewardCount);
    UtilsCommon::ChangeText(RewardCountText.Get(), std::to_string(_rewardCount));
}

void ShareAppWindowCtrl::OnApplicationFocus(bool focused) { isFocus = focused; }

void ShareAppWindowCtrl::OnClickShareButton() {
    if (isClosing) return;
    // Read before the flag is set, since afterwards a first share could no longer be told from a
    // repeat.
    const bool sharedBefore = SocialServices::Flag(kFlag);
    SocialServices::SetFlag(kFlag, false);
    SocialServices::RefreshMainMenu();
    SocialServices::Track("share_button_inside_window");
    // A second press during a share stops here; going on would see the flag set and cancel the
    // pending reward.
    if (isProcessing) return;
    isProcessing = true;
    _payOnReturn = !sharedBefore;
    if (SocialServices::Share(kSubject, std::string(kText) + SocialServices::links().webPage)) return;
    // Nothing was shared: no reward, the window stays, and a first share is offered again.
    isProcessing = false;
    _payOnReturn = false;
    if (!sharedBefore) {
        SocialServices::ClearFlag(kFlag);
        SocialServices::RefreshMainMenu();
    }
}

void ShareAppWindowCtrl::Update() {
    // The share ends once the game has the focus.
    if (!isProcessing || !isFocus) return;
    // Cleared before paying, so the next Update cannot pay again.
    isProcessing = false;
    if (_payOnReturn) SocialServices::EarnCoins(_rewardCount);
    _payOnReturn = false;
    SocialServices::RefreshMainMenu();
    SocialServices::RequestCloudSave();
    Close();
}
