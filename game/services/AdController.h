#pragma once
// When the game may show ads. Interstitials: never with ads removed; under
// local gating only after 7 wins in the first location and more than 50 s of
// game time since the last interstitial request; under remote gating from the
// remotely set mission on. Rewarded ads go to the mediation layer, or in a
// development run to the game's own simulated ad window.
#include <functional>

#include "engine/core/Component.h"

class AdController : public engine::Component {
public:
    using Callback = std::function<void()>;
    static AdController* instance;

    static constexpr int minimumMissionForAd = 7;
    static constexpr float inBetweenAdTime = 50;  // seconds of game time

    // The development ad window (UIController::ShowAdWindow); with the
    // callback for a rewarded ad, none for an interstitial. Unset: "no ad".
    struct Hooks {
        std::function<void(Callback)> showAdWindow;
    };
    static inline Hooks hooks;

    // Where the rules read the game; unset, from the player store and the battle director.
    std::function<int()> winsInFirstLocation;
    std::function<int()> currentMission;
    std::function<bool()> adsRemoved;

    float _lastNonRewardedAdShowedTime = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowRewardAd(Callback callback);
    // True when an interstitial was asked for (shown when one is ready).
    bool ShowNonRewardAd();
    bool ShowNonRewardAdRemote();

private:
    bool _AdsRemoved() const;
    void _ShowInterstitial();
};
