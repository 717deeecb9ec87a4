#pragma once
// An ad provider that fills every request, for tests of what a watched,
// closed or late-rewarded ad pays: the test shows the ad through the game and
// then ends it as a player would. Installed with the game's two ad components.
#include <string>

#include "engine/core/GameObject.h"
#include "game/services/AdController.h"
#include "game/services/MediationController.h"
#include "platform/Ads.h"

struct FillingAdProvider : platform::DesktopAdProvider {
    bool fill = true;
    int rewardedShown = 0, interstitialsShown = 0;
    int bannersCreated = 0, bannersShown = 0, bannersHidden = 0, bannersDestroyed = 0;
    std::string rewardedUnit;

    void LoadInterstitial(const std::string& unit) override {
        if (!fill) return DesktopAdProvider::LoadInterstitial(unit);
        if (events.loaded) events.loaded(unit);
    }
    void LoadRewarded(const std::string& unit) override {
        if (!fill) return DesktopAdProvider::LoadRewarded(unit);
        if (events.loaded) events.loaded(unit);
    }
    bool IsInterstitialReady(const std::string&) override { return fill; }
    bool IsRewardedReady(const std::string&) override { return fill; }
    void ShowInterstitial(const std::string&) override { ++interstitialsShown; }
    void ShowRewarded(const std::string& unit) override {
        ++rewardedShown;
        rewardedUnit = unit;
    }
    void CreateBanner(const std::string&, platform::BannerPosition) override { ++bannersCreated; }
    void ShowBanner(const std::string&) override { ++bannersShown; }
    void HideBanner(const std::string&) override { ++bannersHidden; }
    void DestroyBanner(const std::string&) override { ++bannersDestroyed; }

    // The shown rewarded ad watched to its end: its reward, then its close.
    void Finish() {
        if (events.rewardReceived) events.rewardReceived(rewardedUnit);
        if (events.hidden) events.hidden(rewardedUnit);
    }
    // Closed before its end: no reward.
    void CloseEarly() {
        if (events.hidden) events.hidden(rewardedUnit);
    }
    // A reward that reaches the game after the ad was closed.
    void LateReward() {
        if (events.rewardReceived) events.rewardReceived(rewardedUnit);
    }
};

// The mediation layer over a filling provider and the ad rules, as the main
// scene has them; the mediation starts on the next frame. The provider lives
// for the whole program (the mediation lets go of it when its scene ends).
inline FillingAdProvider& InstallFillingAds() {
    static FillingAdProvider provider;
    provider = FillingAdProvider{};
    engine::GameObject* go = engine::GameObject::Create("Ads");
    go->SetActive(false);
    go->AddComponent<MediationController>()->provider = &provider;
    go->AddComponent<AdController>();
    go->SetActive(true);
    return provider;
}
