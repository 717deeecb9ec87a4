#pragma once
// The build switches. All are constants except `env`, which the executable's
// --env flag may set before anything reads it, and the four service settings,
// which come from the environment (never from the source).
#include <string>

#include "game/data/Data.h"

class BuildConfig {
public:
    static inline Data::ENVIRONMENT env = Data::ENVIRONMENT::PRODUCTION;
    static constexpr bool newWorldOrder = true;
    // On in every build; a test or a development run (the script action "switch")
    // may turn it off to play the stage's enemy waves.
    static inline bool newAISystem = true;
    static constexpr bool noEnemyMode = false;
    static constexpr bool inHouseServerEnabled = false;
    static constexpr bool localizationEnabled = false;
    static constexpr float slowness = 1.0f;
    static constexpr float speedMultiplier = 1.25f;
    static constexpr float rewardsMultiplier = 0.8f;
    static constexpr float unitLevelUpgradeMultiplier = 1.8f;
    static constexpr float dailyRewardCycleMultiplier = 1.0f;
    static constexpr int secondsRegardingDayForTest = 20;

    // The version the build carries, e.g. "0.1.0".
    static std::string appVersion();

    // Settings read once from the environment (empty when unset):
    // TRENCHWORK_API_PATH, TRENCHWORK_PATCH_NAME, TRENCHWORK_STORE_LINK, TRENCHWORK_TEST_GPG_UID.
    static const std::string& apiPath();
    static const std::string& patchName();
    static const std::string& storeLink();
    static const std::string& TEST_GPG_UID();
    // The ad mediation key and the four ad unit ids (interstitial, rewarded,
    // main banner, second banner): TRENCHWORK_AD_KEY, TRENCHWORK_AD_INTERSTITIAL,
    // TRENCHWORK_AD_REWARDED, TRENCHWORK_AD_BANNER, TRENCHWORK_AD_BANNER_2.
    // A value of the wrong form reads as empty (with a warning).
    static const std::string& adKey();
    static const std::string& adInterstitialId();
    static const std::string& adRewardedId();
    static const std::string& adBannerId();
    static const std::string& adSecondBannerId();

    // Coins and experience of rewards: n + n x rewardsMultiplier, rounded up,
    // worked in single precision (10 -> 18, 7 -> 13, 1 -> 2).
    static int ScaleReward(int amount);
};
