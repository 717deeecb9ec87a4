/*
 * Pays a one-time reward for rating the game, either through the store button or through a star
 * press. Both paths go through _Pay, which checks and stores the flag, then refresh the main menu
 * and close the window. The store button does this at once, a star press leaves the last steps to
 * a timer, and closing blocks further presses in between.
 */
#include "game/screens/social/RateAppWindowCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/common/UtilsCommon.h"
#include "game/data/BuildConfig.h"
#include "game/screens/social/SocialServices.h"

RateAppWindowCtrl* RateAppWindowCtrl::instance = nullptr;

namespace {
constexpr const char* kFlag = "rated_app";
}

bool RateAppWindowCtrl::IsOffered() { return !SocialServices::Flag(kFlag); }

void RateAppWindowCtrl::Awake() { instance = this; }

void RateAppWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RateAppWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    // Without options of its own type the window leaves the reward, its label and the stars
    // untouched.
    if (!OptionsAs<RateAppWindowOptions>()) return;
    _rewardCount = SocialServices::RewardOf("RATE_APP_REWARD", _rewardCount);
    UtilsCommon::ChangeText(RewardCountText.Get(), std::to_string(_rewardCount));
    for (auto& star : RateStars)
        if (star) star->SetActive(false);
}

void RateAppWindowCtrl::_Pay() {
    if (SocialServices::Flag(kFlag)) return;  // rated before: paid then
    SocialServices::EarnCoins(_rewardCount);
    // Stored with the payment: a window gone before its delayed close pays no second time.
    SocialServices::SetFlag(kFlag, true);
}

void RateAppWindowCtrl::OnClickRateButton() {
    if (closing || isClosing) return;
    closing = true;
    _Pay();
    SocialServices::OpenUrl(BuildConfig::storeLink());
    SocialServices::SetFlag(kFlag, true);
    SocialServices::RefreshMainMenu();
    Close();
}

void RateAppWindowCtrl::OnClickRateStar(int starIndex) {
    if (closing || isClosing) return;  // one reward, one close
    // Entries up to and including the index light up: 2 lights the first three, and 5 lights all
    // five. Stars above it are switched off.
    for (int i = 0; i < 5; ++i)
        if (RateStars[i]) RateStars[i]->SetActive(starIndex >= i);
    if (starIndex > 3) {
        SocialServices::RequestReview();
        SocialServices::Track("high_rate_button_click");
    } else {
        SocialServices::Track("low_rate_button_click");
    }
    _Pay();
    closing = true;
    _closeTimer = engine::Engine::Current().scheduler().AddTimer(
        kCloseDelay, [this] { _Finish(); }, false, gameObject());
}

// Reached only through the timer of a star press; the store button runs the same steps itself.
void RateAppWindowCtrl::_Finish() {
    SocialServices::SetFlag(kFlag, true);
    SocialServices::RefreshMainMenu();
    Close();
}

void RateAppWindowCtrl::OnClickLaterButton() {
    if (closing) return;
    Close();
}
