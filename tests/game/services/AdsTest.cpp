// Ads: the interstitial rules, the rewarded flow, load retries and banners,
// against a provider that records what it is asked.
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/data/BuildConfig.h"
#include "game/services/AdController.h"
#include "game/services/MediationController.h"
#include "game/services/PlatformServices.h"
#include "game/services/RemoteValues.h"

namespace {

// Notes the game time of each load and counts shows. Readiness is a flag the test sets,
// independent of loads, and showing an ad raises no event: tests fire provider.events themselves
// to play the ad's course. With failLoads set, loads go on to the desktop provider; otherwise the
// loaded event fires at once, inside the load call.
struct RecordingProvider : platform::DesktopAdProvider {
    bool interstitialReady = false, rewardedReady = false, failLoads = true;
    std::vector<double> interstitialLoads, rewardedLoads;
    int interstitialsShown = 0, rewardedShown = 0;
    std::vector<std::pair<std::string, platform::BannerPosition>> banners;

    void LoadInterstitial(const std::string& unit) override {
        interstitialLoads.push_back(engine::Time::time());
        if (failLoads) DesktopAdProvider::LoadInterstitial(unit);
        else if (events.loaded) events.loaded(unit);
    }
    void LoadRewarded(const std::string& unit) override {
        rewardedLoads.push_back(engine::Time::time());
        if (failLoads) DesktopAdProvider::LoadRewarded(unit);
        else if (events.loaded) events.loaded(unit);
    }
    bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
    bool IsRewardedReady(const std::string&) override { return rewardedReady; }
    void ShowInterstitial(const std::string&) override { ++interstitialsShown; }
    void ShowRewarded(const std::string&) override { ++rewardedShown; }
    void CreateBanner(const std::string& unit, platform::BannerPosition p) override { banners.emplace_back(unit, p); }
};

// A remote-values service that only answers reads.
struct FixedRemote : platform::RemoteConfig {
    Values values;
    bool Available() override { return false; }
    void SetDefaults(Values) override {}
    // Answers at once with failure, as Activate does, so values come only from the map a test
    // fills.
    void Fetch(std::function<void(bool)> done) override { done(false); }
    const platform::FetchInfo& LastFetch() const override { return info; }
    void Activate(std::function<void(bool)> done) override { done(false); }
    std::optional<long long> GetInt(const std::string& key) const override { return GetActive(key); }
    std::optional<long long> GetActive(const std::string& key) const override {
        auto it = values.find(key);
        // A missing key gives no value rather than 0, which leaves the caller to use its own
        // default.
        return it == values.end() ? std::nullopt : std::optional<long long>(it->second);
    }
    platform::FetchInfo info;
};

// Puts both controllers on one object with the recording provider in place. They are given the
// provider's address, so it lives in the fixture rather than in SetUp.
class AdsTest : public ServiceTest {
public:
    RecordingProvider provider;
    MediationController* mediation = nullptr;
    AdController* ads = nullptr;

    void SetUp() override {
        ServiceTest::SetUp();
        // Production sends rewarded ads to the provider; in development they would go to the ad
        // window and the recorder would see none.
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
        PlatformServices::Reset();
        engine::GameObject* go = engine::GameObject::Create("Ads");
        // Kept inactive until the provider is set, so initialisation goes to the recorder.
        go->SetActive(false);
        mediation = go->AddComponent<MediationController>();
        mediation->provider = &provider;
        ads = go->AddComponent<AdController>();
        go->SetActive(true);
        Frames(1);  // Start: initialised, banner, first loads
    }
    void TearDown() override {
        // The hooks are static, so a window installed by one test would otherwise remain for the
        // next.
        AdController::hooks = {};
        PlatformServices::Reset();
        ServiceTest::TearDown();
    }
};

// Two separate rules share the table. The local one needs seven wins and more than fifty seconds
// since the last interstitial; the remote one looks only at the mission against a level, so it
// shows with no wins and no gap. Removed ads block both.
TEST_F(AdsTest, InterstitialRules) {
    struct Case {
        const char* name;
        bool remote;
        int wins, mission;
        double sinceLast;  // game seconds since the last interstitial request
        bool removed;
        int remoteLevel;  // 0: the default (8)
        bool shown;
    };
    const Case cases[] = {
        {"six wins", false, 6, 1, 100, false, 0, false},
        {"seven wins", false, 7, 1, 100, false, 0, true},
        {"under fifty seconds", false, 7, 1, 49.5, false, 0, false},
        {"fifty-one seconds", false, 9, 1, 51, false, 0, true},
        {"ads removed", false, 9, 1, 100, true, 0, false},
        {"remote: mission 7 of 8", true, 0, 7, 100, false, 0, false},
        {"remote: mission 8, right after another", true, 0, 8, 0, false, 0, true},
        {"remote: ads removed", true, 0, 8, 100, true, 0, false},
        {"remote: the level comes from the remote value", true, 0, 9, 100, false, 10, false},
        {"remote: a lower remote level", true, 0, 4, 100, false, 3, true},
    };
    provider.interstitialReady = true;
    // Moves the clock past 100 s, so that setting the last ad back by up to 100 s does not give a
    // negative time.
    Seconds(110);
    FixedRemote remote;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads->winsInFirstLocation = [&] { return c.wins; };
        ads->currentMission = [&] { return c.mission; };
        ads->adsRemoved = [&] { return c.removed; };
        remote.values.clear();
        // Has to come before the copy below, because the service gets its own copy of remote. A
        // level of 0 leaves out both key and service, so mission 7 fails and mission 8 passes
        // against the default of 8.
        if (c.remoteLevel) remote.values[RemoteValues::kInterstitialLevelKey] = c.remoteLevel;
        PlatformServices::Get().remoteConfig.reset();
        if (c.remoteLevel) PlatformServices::Get().remoteConfig = std::make_unique<FixedRemote>(remote);
        // Sets the last ad's time back instead of waiting, so each row gets its own gap on the
        // same clock.
        ads->_lastNonRewardedAdShowedTime = float(engine::Time::time() - c.sinceLast);
        // The counter keeps growing over the cases, so each one compares against its value just
        // before the call.
        const int before = provider.interstitialsShown;
        EXPECT_EQ(c.remote ? ads->ShowNonRewardAdRemote() : ads->ShowNonRewardAd(), c.shown);
        EXPECT_EQ(provider.interstitialsShown - before, c.shown ? 1 : 0);
    }
}

TEST_F(AdsTest, ARemoteInterstitialHoldsBackTheNextLocalOne) {
    provider.interstitialReady = true;
    ads->winsInFirstLocation = [] { return 10; };
    ads->currentMission = [] { return 8; };
    Seconds(60);
    ASSERT_TRUE(ads->ShowNonRewardAdRemote());
    // Both kinds share one timestamp: 30 s after the remote ad the local one is refused, and at 30
    // + 21 = 51 s it is allowed. Wins are high enough throughout, so only the time decides.
    Seconds(30);
    EXPECT_FALSE(ads->ShowNonRewardAd());
    Seconds(21);
    EXPECT_TRUE(ads->ShowNonRewardAd());
}

TEST_F(AdsTest, RewardedFlow) {
    int rewards = 0;
    auto reward = [&] { ++rewards; };
    const std::string unit = mediation->rewardedVideoId;

    // Not loaded: nothing shows, a load is asked for and the callback is not kept.
    const size_t loads = provider.rewardedLoads.size();
    ads->ShowRewardAd(reward);
    EXPECT_EQ(provider.rewardedShown, 0);
    EXPECT_EQ(provider.rewardedLoads.size(), loads + 1);
    EXPECT_FALSE(mediation->holdsRewardCallback());
    // Fired by hand although no ad was shown: had the callback been kept, this would pay a reward.
    provider.events.rewardReceived(unit);
    EXPECT_EQ(rewards, 0);

    // Loaded: shown; the reward arrives once, however often the event comes.
    provider.rewardedReady = true;
    ads->ShowRewardAd(reward);
    EXPECT_EQ(provider.rewardedShown, 1);
    EXPECT_TRUE(mediation->holdsRewardCallback());
    provider.events.rewardReceived(unit);
    provider.events.rewardReceived(unit);
    EXPECT_EQ(rewards, 1);
    // Only hidden ends the showing state; the reward events before it do not.
    provider.events.hidden(unit);
    EXPECT_FALSE(mediation->rewardedShowing());

    // Failed to show: the callback goes with the ad, a stray reward pays nothing.
    ads->ShowRewardAd(reward);
    // Unlike a close, a failed display drops the callback at once, since no reward can still be on
    // its way.
    provider.events.displayFailed(unit, "broken");
    EXPECT_FALSE(mediation->holdsRewardCallback());
    provider.events.rewardReceived(unit);
    EXPECT_EQ(rewards, 1);
    // Closed: the callback waits for the ad's report, so a reward that comes
    // after the close is paid once; one closed early without it pays nothing.
    ads->ShowRewardAd(reward);
    provider.events.hidden(unit);
    EXPECT_TRUE(mediation->holdsRewardCallback());
    EXPECT_EQ(rewards, 1);
    provider.events.rewardReceived(unit);
    provider.events.rewardReceived(unit);
    EXPECT_EQ(rewards, 2);
    EXPECT_FALSE(mediation->holdsRewardCallback());
    // Either reloads the rewarded unit a second later.
    const size_t before = provider.rewardedLoads.size();
    // Slightly more than the one-second delay. The check is for at least one load, because
    // failLoads is still set and retries may fall into the same time.
    Seconds(1.1);
    EXPECT_GE(provider.rewardedLoads.size(), before + 1);
    // The interstitial unit's events never touch the rewarded callback.
    ads->ShowRewardAd(reward);
    // Events of both ad kinds arrive through the same handlers and differ only in the unit id, so
    // the id has to be compared before the callback is touched.
    provider.events.hidden(mediation->interstitialId);
    provider.events.rewardReceived(mediation->interstitialId);
    EXPECT_TRUE(mediation->holdsRewardCallback());
    provider.events.rewardReceived(unit);
    EXPECT_EQ(rewards, 3);
}

TEST_F(AdsTest, DevelopmentRoutesRewardedAdsToTheAdWindow) {
    BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;
    int rewards = 0;
    ads->ShowRewardAd([&] { ++rewards; });  // no window yet: no ad
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(provider.rewardedShown, 0);
    // Finishes the ad immediately, so the reward is paid before ShowRewardAd returns.
    AdController::hooks.showAdWindow = [](AdController::Callback done) {
        if (done) done();
    };
    // Even a ready provider must stay unused in development.
    provider.rewardedReady = true;
    ads->ShowRewardAd([&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(provider.rewardedShown, 0);
    BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
}

TEST_F(AdsTest, FailedLoadsRetryWithADoublingDelayCappedAtSixtyFourSeconds) {
    // The desktop provider fills nothing, so each unit retries by itself.
    Seconds(400);
    auto gaps = [](const std::vector<double>& at) {
        std::vector<int> out;
        // Adding 0.5 before the cut rounds to the nearest second, which absorbs the small offsets
        // from retries landing on frame steps.
        for (size_t i = 1; i < at.size(); ++i) out.push_back(int(at[i] - at[i - 1] + 0.5));
        return out;
    };
    // The first five delays add up to 62 s and five more of 64 s reach 382 s. The next load would
    // come at about 446 s, beyond the 400 s run, so there are ten gaps between eleven loads, and
    // all eleven failed.
    const std::vector<int> want = {2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
    EXPECT_EQ(gaps(provider.interstitialLoads), want);
    EXPECT_EQ(gaps(provider.rewardedLoads), want);
    EXPECT_EQ(mediation->retryAttemptInterstitial, 11);

    // A load that succeeds resets the count.
    provider.failLoads = false;
    // One second longer than the largest delay, so the pending retry of each unit is certain to
    // fall due.
    Seconds(65);
    EXPECT_EQ(mediation->retryAttemptInterstitial, 0);
    EXPECT_EQ(mediation->retryAttemptRewarded, 0);
}

TEST_F(AdsTest, TheFirstBannerGoesToTheBottomLaterOnesTopLeft) {
    ASSERT_EQ(provider.banners.size(), 1u);  // requested when initialised
    EXPECT_EQ(provider.banners[0].second, platform::BannerPosition::BottomCenter);
    // The default passed is 0, so a result of 1 means the first banner really wrote the key.
    EXPECT_EQ(store->GetDataInt("FirstOpen", 0), 1);
    mediation->RequestBannerAd();
    EXPECT_EQ(provider.banners.back().second, platform::BannerPosition::TopLeft);
}

TEST_F(AdsTest, AnInitialisationAnsweredAfterTheControllerIsGoneDoesNothing) {
    // Keeps the completion instead of calling it, so the test can choose to answer after the
    // controller has been destroyed.
    struct LateProvider : RecordingProvider {
        std::function<void()> initialised;
        void Initialise(const std::string&, const std::string&, std::function<void()> done) override {
            initialised = std::move(done);
        }
    };
    // Both fixture controllers sit on this object, so mediation and ads must not be used after it.
    // The frame that follows lets the destruction finish before a second controller is made.
    engine::Destroy(mediation->gameObject());
    Frames(1);
    ASSERT_EQ(MediationController::instance, nullptr);

    LateProvider late;
    engine::GameObject* go = engine::GameObject::Create("Mediation");
    go->SetActive(false);
    go->AddComponent<MediationController>()->provider = &late;
    go->SetActive(true);
    Frames(1);
    ASSERT_TRUE(late.initialised);
    engine::Destroy(go);
    Frames(1);
    // The completion may still refer to the destroyed controller, so it has to notice that and
    // return. Otherwise it would go on to request the banner and first loads that the checks below
    // look for.
    late.initialised();
    EXPECT_TRUE(late.banners.empty());
    EXPECT_TRUE(late.interstitialLoads.empty());
    EXPECT_TRUE(late.rewardedLoads.empty());
}

}  // namespace
