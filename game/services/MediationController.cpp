/*
 * Start hooks the provider's events and then initialises it; once the provider answers, the banner
 * is made and both full-screen ads are requested. From there the events drive the cycle: a failed
 * load, a close or a display failure schedules the next request by name through Invoke, while a
 * successful load only clears the retry count. Events carry a unit name, which is compared with
 * the ids settled in Awake to find the ad concerned. The callback of a shown rewarded ad waits in
 * one member until a reward or a failure takes it.
 */
#include "game/services/MediationController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/BuildConfig.h"
#include "game/services/PlatformServices.h"
#include "game/storage/LocalStore.h"

MediationController* MediationController::instance = nullptr;

void MediationController::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->DontDestroyOnLoad();
    // Values set before Awake win; the build configuration fills only what is empty.
    if (sdkKey.empty()) sdkKey = BuildConfig::adKey();
    if (interstitialId.empty()) interstitialId = BuildConfig::adInterstitialId();
    if (rewardedVideoId.empty()) rewardedVideoId = BuildConfig::adRewardedId();
    if (bannerId.empty()) bannerId = BuildConfig::adBannerId();
    if (secondBannerId.empty()) secondBannerId = BuildConfig::adSecondBannerId();
    // Units without a configured id still need names of their own, or the
    // events of one would be taken for the other's.
    if (interstitialId.empty()) interstitialId = "interstitial";
    if (rewardedVideoId.empty()) rewardedVideoId = "rewarded";
    if (bannerId.empty()) bannerId = "banner";
    if (secondBannerId.empty()) secondBannerId = "banner_2";
    // These names must match the strings given to Invoke further down, or the reloads would not
    // find their method.
    RegisterInvokable("RequestRewarded", [this] { RequestRewarded(); });
    RegisterInvokable("RequestInterstitial", [this] { RequestInterstitial(); });
}

void MediationController::OnDestroy() {
    // Ends the guard for a refused copy too, so an Initialise answer that comes late finds no one
    // to call.
    alive_.End();
    if (instance != this) return;
    // The handlers hold a bare `this`, so they must go with the component. Only the registered
    // copy may do this; a refused one would wipe the handlers of the copy in use.
    if (platform::AdProvider* p = Provider()) p->events = {};
    instance = nullptr;
}

platform::AdProvider* MediationController::Provider() const {
    return provider ? provider : PlatformServices::Get().ads.get();
}

// Doubles per failure and stops growing at the sixth: attempt 1 gives 2 s, 3 gives 8 s, 6 and 9
// both give 64 s. The clamp also keeps a negative attempt at 1 s.
double MediationController::RetryDelay(int attempt) { return std::pow(2.0, std::clamp(attempt, 0, 6)); }

void MediationController::Start() {
    // A copy that Awake refused must not take over the provider's events.
    if (instance != this) return;
    platform::AdProvider* p = Provider();
    if (!p) {
        engine::Log::Warning("Ads: no ad provider; no ads this run");
        return;
    }
    // Hooked before Initialise, because its answer starts the first loads and their results arrive
    // through these events.
    p->events.loaded = [this](const std::string& unit) { _OnLoaded(unit); };
    p->events.loadFailed = [this](const std::string& unit, const std::string&) { _OnLoadFailed(unit); };
    p->events.displayFailed = [this](const std::string& unit, const std::string&) { _OnClosedOrFailed(unit, true); };
    p->events.hidden = [this](const std::string& unit) { _OnClosedOrFailed(unit, false); };
    p->events.rewardReceived = [this](const std::string& unit) { _OnReward(unit); };
    p->events.displayed = nullptr;
    // Without the player's consent only ads that use no personal data.
    p->SetPersonalised(platform::Consent::Granted());
    p->Initialise(sdkKey, "USER_ID", alive_.Guard([this] {
        initialised_ = true;
        RequestBannerAd();
        RequestInterstitial();
        RequestRewarded();
    }));
}

void MediationController::RequestBannerAd() {
    platform::AdProvider* p = Provider();
    if (!p) return;
    LocalStore* store = LocalStore::instance;
    // The first call with a store finds FirstOpen at 0, takes the bottom and writes 1; later
    // calls, also in later runs if the value is kept, take the top left. Without a store the
    // bottom is used and nothing is noted.
    if (!store || store->GetDataInt("FirstOpen", 0) == 0) {
        p->CreateBanner(bannerId, platform::BannerPosition::BottomCenter);
        if (store) store->SetData("FirstOpen", 1);
    } else {
        p->CreateBanner(bannerId, platform::BannerPosition::TopLeft);
    }
    p->SetBannerExtra(bannerId, "adaptive_banner", "false");
    engine::Log::Info("RequestBannerAd");
}

void MediationController::ShowBannerAd() {
    if (LocalStore::instance && LocalStore::instance->popAdsRemoved) return;
    if (platform::AdProvider* p = Provider()) p->ShowBanner(bannerId);
}

void MediationController::HideBannerAd() {
    if (platform::AdProvider* p = Provider()) p->HideBanner(bannerId);
}

void MediationController::DestroyBannerAd() {
    if (platform::AdProvider* p = Provider()) p->DestroyBanner(bannerId);
}

void MediationController::RecreateBannerAd() {
    platform::AdProvider* p = Provider();
    if (!p) return;
    p->DestroyBanner(bannerId);
    p->CreateBanner(bannerId, platform::BannerPosition::BottomCenter);
    p->SetBannerExtra(bannerId, "adaptive_banner", "false");
    // Goes through ShowBannerAd so that a player with ads removed gets the banner made but not
    // shown.
    ShowBannerAd();
}

void MediationController::RequestInterstitial() {
    // The first request says so; the retries of an unfilled ad are details.
    if (retryAttemptInterstitial == 0) engine::Log::Info("RequestInterstitial");
    else engine::Log::Debug("RequestInterstitial (retry " + std::to_string(retryAttemptInterstitial) + ")");
    if (platform::AdProvider* p = Provider()) p->LoadInterstitial(interstitialId);
}

void MediationController::RequestRewarded() {
    if (retryAttemptRewarded == 0) engine::Log::Info("RequestRewarded");
    else engine::Log::Debug("RequestRewarded (retry " + std::to_string(retryAttemptRewarded) + ")");
    if (platform::AdProvider* p = Provider()) p->LoadRewarded(rewardedVideoId);
}

void MediationController::ShowRewardedVideo(Callback callback) {
    platform::AdProvider* p = Provider();
    if (!p || !p->IsRewardedReady(rewardedVideoId)) {
        engine::Log::Info("Ads: no rewarded ad is ready");
        // Asks for a load now, beside any retry already scheduled, so that a later try may find an
        // ad.
        if (p) RequestRewarded();
        return;
    }
    // Replaces the callback of an earlier ad that has not reported its reward.
    _OnAdCompletedCallback = std::move(callback);
    // The callback and this flag are set before the provider is called, since it may report a
    // failure or a reward from inside ShowRewarded.
    rewardedShowing_ = true;
    retryAttemptRewarded = 0;
    p->ShowRewarded(rewardedVideoId);
}

void MediationController::ShowInterstial() {
    platform::AdProvider* p = Provider();
    if (!p || !p->IsInterstitialReady(interstitialId)) {
        if (p) RequestInterstitial();
        return;
    }
    retryAttemptInterstitial = 0;
    p->ShowInterstitial(interstitialId);
}

void MediationController::_OnLoaded(const std::string& unit) {
    if (unit == rewardedVideoId) retryAttemptRewarded = 0;
    else if (unit == interstitialId) retryAttemptInterstitial = 0;
}

void MediationController::_OnLoadFailed(const std::string& unit) {
    if (unit == rewardedVideoId) {
        // Counted before the delay is worked out, so the first failure waits 2 s and not 1 s. The
        // count falls back to 0 on a load or when an ad is shown.
        ++retryAttemptRewarded;
        Invoke("RequestRewarded", RetryDelay(retryAttemptRewarded));
    } else if (unit == interstitialId) {
        ++retryAttemptInterstitial;
        Invoke("RequestInterstitial", RetryDelay(retryAttemptInterstitial));
    }
}

void MediationController::_OnClosedOrFailed(const std::string& unit, bool failed) {
    if (unit == rewardedVideoId) {
        // An ad that failed to show pays nothing; a closed one may still report
        // its reward after the close, so its callback stays held for it.
        if (failed) _OnAdCompletedCallback = nullptr;
        rewardedShowing_ = false;
        // A used or failed ad is replaced after a second. This path leaves the retry count alone,
        // as showing the ad has already cleared it.
        Invoke("RequestRewarded", 1.0);
    } else if (unit == interstitialId) {
        Invoke("RequestInterstitial", 1.0);
    }
}

void MediationController::_OnReward(const std::string& unit) {
    if (unit != rewardedVideoId || !_OnAdCompletedCallback) return;
    // Moved out and emptied before the call. A second report of the same reward then finds nothing
    // to run, and a callback that shows another ad can store its own without having it wiped
    // afterwards.
    Callback callback = std::move(_OnAdCompletedCallback);
    _OnAdCompletedCallback = nullptr;
    callback();
}
