#pragma once
// The ad mediation layer: initialises the ad provider, keeps one interstitial
// and one rewarded ad loaded (failed loads retry after 2, 4, 8, 16, 32, then
// 64 s) and hands a rewarded ad's reward to its callback, at most once. Lives
// over scene loads; a second copy removes itself.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/services/Liveness.h"
#include "platform/Ads.h"

class MediationController : public engine::Component {
public:
    using Callback = std::function<void()>;
    static MediationController* instance;

    // Settings (BuildConfig); tests set their own before the component wakes.
    std::string sdkKey, interstitialId, rewardedVideoId, bannerId, secondBannerId;
    // The provider; the process's (PlatformServices) when null.
    platform::AdProvider* provider = nullptr;

    int retryAttemptRewarded = 0;
    int retryAttemptInterstitial = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Seconds until a unit that failed `attempt` times in a row loads again.
    static double RetryDelay(int attempt);

    void RequestBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    // The main banner made anew at the bottom centre and shown (the result window).
    void RecreateBannerAd();
    void RequestInterstitial();
    void RequestRewarded();

    // A not-ready ad asks for a load and shows nothing; its callback is dropped.
    // A shown ad's callback is held until the ad reports: its reward runs it
    // (also a reward that comes after the ad was closed), a display failure
    // drops it, and the next shown ad replaces it.
    void ShowRewardedVideo(Callback callback);
    void ShowInterstial();
    void ShowRewardedTest() { ShowRewardedVideo(nullptr); }

    bool initialised() const { return initialised_; }
    bool rewardedShowing() const { return rewardedShowing_; }
    bool holdsRewardCallback() const { return static_cast<bool>(_OnAdCompletedCallback); }

    platform::AdProvider* Provider() const;

private:
    void _OnLoaded(const std::string& unit);
    void _OnLoadFailed(const std::string& unit);
    void _OnClosedOrFailed(const std::string& unit, bool failed);
    void _OnReward(const std::string& unit);

    Callback _OnAdCompletedCallback;  // the shown rewarded ad's, until it reports
    bool rewardedShowing_ = false;
    bool initialised_ = false;
    Liveness alive_;  // the provider may answer Initialise after this is gone
};
