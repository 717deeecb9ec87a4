/*
 * Decides whether an interstitial may be requested and passes ad requests on. ShowNonRewardAd and
 * ShowNonRewardAdRemote apply different rules but share the ads-removed check and
 * _ShowInterstitial, which records the time. In a development run, requests go to the showAdWindow
 * hook instead of the MediationController.
 */
#include "game/services/AdController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle/director/SceneController.h"
#include "game/data/BuildConfig.h"
#include "game/services/MediationController.h"
#include "game/services/RemoteValues.h"
#include "game/storage/LocalStore.h"

AdController* AdController::instance = nullptr;

namespace {
bool Development() { return BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT; }
}  // namespace

void AdController::Awake() { instance = this; }

void AdController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// A set adsRemoved function decides alone, even when it answers false. With neither it nor a
// store, ads count as not removed.
bool AdController::_AdsRemoved() const {
    if (adsRemoved) return adsRemoved();
    return LocalStore::instance && LocalStore::instance->popAdsRemoved;
}

// With no window or mediation to take it, the callback is dropped uncalled and only a log line
// remains.
void AdController::ShowRewardAd(Callback callback) {
    if (Development()) {
        if (hooks.showAdWindow) hooks.showAdWindow(std::move(callback));
        else engine::Log::Info("Ads: no ad (the development ad window is not there)");
        return;
    }
    if (MediationController::instance) MediationController::instance->ShowRewardedVideo(std::move(callback));
    else engine::Log::Info("Ads: no ad (no mediation)");
}

void AdController::_ShowInterstitial() {
    if (Development()) {
        // The null callback marks an interstitial, which has no reward to report.
        if (hooks.showAdWindow) hooks.showAdWindow(nullptr);
        else engine::Log::Info("Ads: no ad (the development ad window is not there)");
    } else if (MediationController::instance) {
        MediationController::instance->ShowInterstial();
    }
    // Stamped on every path, so a request under remote gating also restarts the interval that
    // local gating measures.
    _lastNonRewardedAdShowedTime = float(engine::Time::time());
}

bool AdController::ShowNonRewardAd() {
    engine::Log::Info("inBetweenAdTime: " + std::to_string(int(inBetweenAdTime)));
    engine::Log::Info("minimumMissionForAd: " + std::to_string(minimumMissionForAd));
    if (_AdsRemoved()) return false;
    engine::Log::Info("ShowNonRewardAd");
    const int wins = winsInFirstLocation    ? winsInFirstLocation()
                     : LocalStore::instance ? LocalStore::instance->GetWins(int(Data::LocationType::LOCATION_1))
                                            : 0;
    // Exactly 7 wins are enough. With no source for the count, wins is 0 and no ad is asked for.
    if (wins < minimumMissionForAd) return false;
    // The comparison is strict: after a request at 120 s, one at 170 s is refused and one at 171 s
    // passes. The stamp starts at 0, so the first 50 s of game time are free of interstitials too.
    if (!(float(engine::Time::time()) - _lastNonRewardedAdShowedTime > inBetweenAdTime)) return false;
    _ShowInterstitial();
    return true;
}

bool AdController::ShowNonRewardAdRemote() {
    engine::Log::Info("inBetweenAdTime: " + std::to_string(int(inBetweenAdTime)));
    engine::Log::Info("minimumMissionForAd: " + std::to_string(minimumMissionForAd));
    if (_AdsRemoved()) return false;
    engine::Log::Info("ShowNonRewardAd");
    const int mission = currentMission              ? currentMission()
                        : SceneController::instance ? SceneController::instance->currentMission
                                                    : 0;
    // The threshold mission itself qualifies: with a remote value of 5, mission 4 is refused and 5
    // passes. No interval is checked here.
    if (mission < RemoteValues::InterValue()) return false;
    _ShowInterstitial();
    return true;
}
