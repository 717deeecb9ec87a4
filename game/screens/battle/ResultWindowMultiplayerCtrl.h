#pragma once
// The end of a battle between two players: spending and losses, the two
// player plates with the winner marked, the x3 coin offer and a rematch.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Text;
}

// What the window needs from the multiplayer session; the lobby fills it in.
struct MultiplayerSessionLink {
    // Fills the link as a battle ends; false when the battle is no session's.
    std::function<bool()> prepare;
    bool localWifi = false;  // a game on the local network
    std::function<bool()> opponentConnected;
    std::string playerName, opponentName;
    std::function<void(const std::string& action, const nlohmann::ordered_json& data)> emitEvent;
    std::function<void()> restartGame;
    std::function<void()> destroyQuickGame;
    std::function<void(std::function<void()> onComplete)> showRewardAd;
    std::function<void(const std::string& event)> track;
};

class ResultWindowMultiplayerCtrl : public ClosableWindowCtrl {
public:
    static ResultWindowMultiplayerCtrl* instance;
    static MultiplayerSessionLink session;

    engine::Ref<engine::Text> SpentText, DeathsText;
    // The player plates: name and the winner's mark.
    engine::Ref<engine::Text> UserComponent, OpponentComponent;
    engine::Ref<engine::GameObject> UserWinnerMark, OpponentWinnerMark;
    engine::Ref<engine::Text> CoinCountText;
    engine::Ref<engine::GameObject> X3Panel, TryAgainButton;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickMainMenuButton();
    void OnClickTryAgainButton();
    void OnClickGainResourcesPanel();

    int gainedCoinCount() const { return _gainedCoinCount; }
    void SetGainedCoinCount(int count);
    bool usedX3Reward() const { return _isUsedX3Reward; }

private:
    bool _isUsedX3Reward = false;
    int _gainedCoinCount = 0;
};
