#pragma once
// Rate the game: the rate button opens the store page; a star press lights
// the stars up to it, asks for the review flow from four stars up and closes
// the window a second later. The reward is paid once: presses after the
// first (and the Later button) are ignored while the window closes, and a
// player who has rated ("rated_app", stored with the payment) is not paid
// again.
#include "engine/core/Scheduler.h"
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Text;
}

class RateAppWindowCtrl : public ClosableWindowCtrl {
public:
    static RateAppWindowCtrl* instance;
    static constexpr float kCloseDelay = 1;  // game seconds after a star press

    engine::Ref<engine::Text> RewardCountText;
    engine::Ref<engine::GameObject> RateStars[5];
    int _rewardCount = 0;
    bool closing = false;

    // Whether the main menu still offers rating.
    static bool IsOffered();

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickRateButton();
    void OnClickRateStar(int starIndex);
    void OnClickLowRateButton() { OnClickRateStar(3); }
    void OnClickHighRateButton() { OnClickRateStar(5); }
    void OnClickLaterButton();

private:
    void _Pay();
    void _Finish();
    engine::TimerHandle _closeTimer{};
};
