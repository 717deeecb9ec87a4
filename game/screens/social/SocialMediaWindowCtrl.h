#pragma once
// Follow the game on three social services: each button pays 100 coins once,
// opens the page and then goes; with all three done the window closes.
#include "game/ui/windows/ClosableWindowCtrl.h"

class SocialMediaWindowCtrl : public ClosableWindowCtrl {
public:
    static constexpr int kReward = 100;

    engine::Ref<engine::GameObject> YoutubeButton, FacebookButton, InstagramButton;

    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickFacebookButton();
    void OnClickYoutubeButton();
    void OnClickInstagramButton();
    void OnClickCloseButton();

private:
    void _Follow(const std::string& flag, const std::string& link);
    void _Refresh();
};
