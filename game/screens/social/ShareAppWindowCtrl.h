#pragma once
// Share the game: the share button hands the share text to the platform (on
// the desktop: the clipboard). The reward is paid once, when the game has
// lost the focus and got it back after a share (the player went to paste it
// somewhere), and never again once "shared_app" is stored.
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Text;
}

class ShareAppWindowCtrl : public ClosableWindowCtrl {
public:
    static ShareAppWindowCtrl* instance;
    static constexpr const char* kSubject = "Best Military strategy game!";
    static constexpr const char* kText =
        "Play this strategic military game for free. Get Tarnholt from the link below. \n\nEnjoy! \n";

    engine::Ref<engine::Text> RewardCountText;
    int _rewardCount = 0;
    bool isFocus = true;
    bool isProcessing = false;

    // Whether the main menu still offers sharing ("shared_app" not stored).
    static bool IsOffered();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickShareButton();
    void OnApplicationFocus(bool focused);

private:
    int _focusToken = 0;
    bool _lostFocus = false;  // since the share began
    bool _payOnReturn = false;
};
