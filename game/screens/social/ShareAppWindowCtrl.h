#pragma once
// Share the game: the share button hands the share text to the platform (on
// the desktop: the clipboard). The share ends as soon as the game has the
// focus (at once on a desktop, after the share sheet on a phone): the reward
// is paid and the window closes. The reward is paid for the first share only
// ("shared_app" not yet stored), since the menu offers sharing again and
// again. A share that could not be handed over (no clipboard) pays nothing
// and leaves the window open.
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
    bool _payOnReturn = false;
};
