/*
 * Keeps the three follow buttons in step with the stored flags. A click handler hands its flag
 * name and link to _Follow, which pays, opens the page, stores the flag and lets _Refresh hide the
 * button. The window holds no follow state of its own, so a newly opened one is drawn from the
 * flags alone.
 */
#include "game/screens/social/SocialMediaWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "game/screens/social/SocialServices.h"

void SocialMediaWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    // Runs after the base has taken the options, because it may call Close() at once when all
    // three flags are already set.
    _Refresh();
}

void SocialMediaWindowCtrl::_Refresh() {
    const bool facebook = SocialServices::Flag("facebook_subscribed");
    const bool youtube = SocialServices::Flag("youtube_subscribed");
    const bool instagram = SocialServices::Flag("instagram_subscribed");
    if (FacebookButton) FacebookButton->SetActive(!facebook);
    if (YoutubeButton) YoutubeButton->SetActive(!youtube);
    if (InstagramButton) InstagramButton->SetActive(!instagram);
    if (facebook && youtube && instagram) Close();
}

void SocialMediaWindowCtrl::_Follow(const std::string& flag, const std::string& link) {
    if (isClosing || SocialServices::Flag(flag)) return;  // each pays once
    SocialServices::EarnCoins(kReward);
    SocialServices::OpenUrl(link);
    // Must come before _Refresh, which reads the flag back to hide the button.
    SocialServices::SetFlag(flag, true);
    SocialServices::Track(flag);
    SocialServices::RefreshMainMenu();
    _Refresh();
}

void SocialMediaWindowCtrl::OnClickFacebookButton() {
    _Follow("facebook_subscribed", SocialServices::links().facebook);
}
void SocialMediaWindowCtrl::OnClickYoutubeButton() { _Follow("youtube_subscribed", SocialServices::links().youtube); }
void SocialMediaWindowCtrl::OnClickInstagramButton() {
    _Follow("instagram_subscribed", SocialServices::links().instagram);
}

void SocialMediaWindowCtrl::OnClickCloseButton() { Close(); }
