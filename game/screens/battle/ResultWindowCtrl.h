#pragma once
// The end of a battle: victory with the mission's rewards and gifts and the
// way on, or defeat with a retry for fuel, a hint to upgrade and the troops.
#include <memory>
#include <vector>

#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Text;
}

class ResultWindowCtrl : public ClosableWindowCtrl {
public:
    static ResultWindowCtrl* instance;

    engine::Ref<engine::GameObject> VictoryText, DefeatText, ImprovementReward;
    engine::Ref<engine::GameObject> OKButton, RetryButton, UpgradeButton;
    engine::Ref<engine::Text> MissionLabel, MissionText;
    engine::Ref<engine::GameObject> RewardLabel, RewardsPanel, HintPanel;
    engine::Ref<engine::GameObject> GetRewardByAdPanel;
    engine::Ref<engine::Text> GetRewardByAdResourceItem;  // may be absent
    engine::Ref<engine::Text> RetryButtonResourceItem;    // may be absent
    std::vector<engine::Ref<engine::GameObject>> VictoryItems, DefeatItems;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Close() override;
    void OnClickOKButton();
    void OnClickRetryButton();
    void OnClickUpgradeButton();
    void OnClickWatchButton();
    void OnClickGetButton();
    bool isVictory() const { return _isVictory; }
    // The coin icon among the rewards (null without coins) and its count.
    engine::GameObject* coinResourceItem() const { return _coinResourceItem.Get(); }
    int coinCount() const { return _coinCount; }
    // Coins the get-coins panel grants for a watched ad (0: the panel stays hidden).
    int rewardByAdCount = 0;

private:
    // Pays the fuel and starts the battle again; the window stays when it cannot pay.
    void _Restart(bool interstitial);
    void _GrantRewardByAd();
    std::shared_ptr<ResultWindowOptions> _options;
    bool _isVictory = false;
    bool _curtainPending = false;
    engine::Ref<engine::GameObject> _coinResourceItem;
    engine::Ref<engine::Text> _coinCountText;
    int _coinCount = 0;
};
