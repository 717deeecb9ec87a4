// Remote values from a loopback https backend: fresh, stale, offline and
// malformed replies, and the consent they depend on.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "fixtures/net/TlsBackend.h"
#include "game/services/RemoteValues.h"
#include "platform/Consent.h"
#include "platform/RemoteConfig.h"

namespace {

// The difficulty and the consent are static state that outlives a test, so both are put back
// before and after each one. The difficulty starts at 5, which no reply or default used here
// gives, so a 5 afterwards means that nothing was written.
class RemoteValuesTest : public ::testing::Test {
public:
    TlsBackend backend;
    engine::Engine engine;
    // Held in memory and shared by all runs within a test, which is how a second Run finds what
    // the first one stored.
    engine::Settings settings{":memory:"};

    void SetUp() override {
        engine::Log::SetEcho(false);
        platform::Consent::Set(platform::ConsentChoice::Granted);
        RemoteValues::DifficultyValue = 5;
    }
    void TearDown() override {
        platform::Consent::Set(platform::ConsentChoice::Unknown);
        RemoteValues::DifficultyValue = 5;
        engine::Log::SetEcho(true);
    }
    // One start of the component against `base`, run until it is done.
    std::unique_ptr<platform::BackendRemoteConfig> Run(const std::string& base) {
        // Made outside the component, which gets only a plain pointer to it. It is returned at the
        // end and so outlives the object destroyed below.
        auto config = std::make_unique<platform::BackendRemoteConfig>(
            backend.client.get(),
            platform::BackendRemoteConfig::Options{base, "/remote_values", false, std::chrono::seconds(5)}, &settings);
        engine::GameObject* go = engine::GameObject::Create("RemoteValues");
        go->SetActive(false);
        auto* values = go->AddComponent<RemoteValues>();
        values->config = config.get();
        go->SetActive(true);
        engine.Step(1.0 / 60);
        // Replies are delivered only while the client is pumped, so waiting without pumping would
        // never see the component finish.
        EXPECT_TRUE(backend.PumpUntil([&] { return values->finished(); }));
        // Taken while the component and its config still exist; the tests compare this copy
        // afterwards.
        inter = RemoteValues::InterValue();
        engine::Destroy(go);
        // One more frame after Destroy, before the caller can drop the config.
        engine.Step(1.0 / 60);
        return config;
    }
    int inter = 0;
};

// 12 and 3 differ from the defaults, 8 and 1, and from the starting difficulty 5, so each result
// shows where it came from.
constexpr const char* kFresh =
    R"({"status":"success","data":{"GPS318_first_interstitial_level":12,"GPS318_difficulty_system":3}})";

TEST_F(RemoteValuesTest, AFreshFetchAppliesInTheSameSession) {
    backend.Reply("/remote_values", {{200, kFresh}});
    auto config = Run(backend.base());
    EXPECT_EQ(RemoteValues::DifficultyValue, 3);  // the fetched value, not the default 1
    EXPECT_EQ(inter, 12);
    // One start makes one request.
    EXPECT_EQ(backend.Requests("/remote_values").size(), 1u);
    // The reply is kept in the settings, which is what later runs without a usable answer fall
    // back on.
    EXPECT_FALSE(settings.GetString(platform::BackendRemoteConfig::kStoredKey).empty());
}

TEST_F(RemoteValuesTest, StaleOfflineAndRefusedReplies) {
    struct Case {
        const char* name;
        bool storedBefore;  // a fresh fetch in an earlier run
        TlsBackend::Answer reply;
        bool offline;
        int difficulty, inter;
    };
    // In the first row an earlier run stores 3 and 12, then the backend answers 500. The
    // difficulty stays at 5 although 3 is stored, since it is written only after a successful
    // fetch, while the interstitial level is read from the stored values and gives 12. With
    // nothing stored it gives the default 8.
    const Case cases[] = {
        // A failed fetch leaves the difficulty at 5; the interstitial level reads the active value.
        {"stale: the backend fails", true, {500, "oops"}, false, 5, 12},
        {"offline with nothing stored: the defaults", false, {}, true, 5, 8},
        {"offline with stored values", true, {}, true, 5, 12},
        {"a value that is no integer refuses the reply",
         false,
         {200, R"({"status":"success","data":{"GPS318_difficulty_system":"9"}})"},
         false,
         5,
         8},
        {"a reply that is not a success",
         false,
         {200, R"({"status":"error","data":{"GPS318_difficulty_system":9}})"},
         false,
         5,
         8},
        {"not JSON", true, {200, "<html>"}, false, 5, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before stored; otherwise a row that expects the default 8 could find
        // 12.
        settings.DeleteAll();
        RemoteValues::DifficultyValue = 5;
        if (c.storedBefore) {
            backend.Reply("/remote_values", {{200, kFresh}});
            Run(backend.base());
            RemoteValues::DifficultyValue = 5;  // a new process
        }
        const std::string stored = settings.GetString(platform::BackendRemoteConfig::kStoredKey);
        // Replaces the whole queue for the path, so the fresh answer of the earlier run isn't
        // given again.
        backend.Reply("/remote_values", {c.reply});
        Run(c.offline ? "https://127.0.0.1:1" : backend.base());
        EXPECT_EQ(RemoteValues::DifficultyValue, c.difficulty);
        EXPECT_EQ(inter, c.inter);
        // A refused reply must neither overwrite nor erase the kept text; in rows with nothing
        // stored it stays empty.
        EXPECT_EQ(settings.GetString(platform::BackendRemoteConfig::kStoredKey), stored);  // nothing new kept
    }
}

TEST_F(RemoteValuesTest, NothingIsFetchedWithoutConsentOrOverPlainHttp) {
    // A good reply is ready, so a fetch made in spite of the missing consent would show as 3 and
    // 12.
    backend.Reply("/remote_values", {{200, kFresh}});
    for (auto choice : {platform::ConsentChoice::Unknown, platform::ConsentChoice::Refused}) {
        platform::Consent::Set(choice);
        Run(backend.base());
        EXPECT_EQ(RemoteValues::DifficultyValue, 5);
        EXPECT_EQ(inter, 8);
    }
    platform::Consent::Set(platform::ConsentChoice::Granted);
    Run("http://127.0.0.1:1");  // plain http outside loopback-allowed runs
    EXPECT_TRUE(backend.Requests("/remote_values").empty());
    EXPECT_EQ(RemoteValues::DifficultyValue, 5);
}

// A service that answers only when told to, with a difficulty of 3 fetched;
// until `active` is set the default 1 is the active value.
struct HeldConfig : platform::RemoteConfig {
    // Empty until the component asks, so a test can tell from them which step it has reached.
    std::function<void(bool)> fetched, activated;
    bool active = false;
    platform::FetchInfo info{platform::FetchStatus::Success, {}, {}, {}};
    bool Available() override { return true; }
    // Dropped: GetInt plays the default itself, with 1 before activation.
    void SetDefaults(Values) override {}
    void Fetch(std::function<void(bool)> done) override { fetched = std::move(done); }
    const platform::FetchInfo& LastFetch() const override { return info; }
    void Activate(std::function<void(bool)> done) override { activated = std::move(done); }
    std::optional<long long> GetInt(const std::string& key) const override {
        return key == RemoteValues::kDifficultyKey ? std::optional<long long>(active ? 3 : 1) : std::nullopt;
    }
    // Unlike GetInt it has no value before activation, which keeps a default apart from a fetched
    // value.
    std::optional<long long> GetActive(const std::string& key) const override {
        return active ? GetInt(key) : std::nullopt;
    }
};

TEST_F(RemoteValuesTest, TheDefaultServesUntilTheFetchedValueIsActivated) {
    HeldConfig config;
    engine::GameObject* go = engine::GameObject::Create("RemoteValues");
    go->SetActive(false);
    go->AddComponent<RemoteValues>()->config = &config;
    go->SetActive(true);
    engine.Step(1.0 / 60);
    ASSERT_TRUE(config.fetched);
    EXPECT_EQ(RemoteValues::DifficultyValue, 5);  // nothing fetched yet
    config.fetched(true);
    ASSERT_TRUE(config.activated);
    EXPECT_EQ(RemoteValues::DifficultyValue, 1);  // fetched, not yet active: the default
    // Set before the callback, because the component reads the value while the callback runs.
    config.active = true;
    config.activated(true);
    EXPECT_EQ(RemoteValues::DifficultyValue, 3);
    engine::Destroy(go);
    engine.Step(1.0 / 60);
}

TEST_F(RemoteValuesTest, AnswersAfterTheComponentIsGoneChangeNothing) {
    // The order matters, as the difficulty isn't reset between passes: the late fetch leaves 5,
    // then the second pass writes 1. The other way round, the first check would find 1 instead of
    // 5.
    for (bool lateActivation : {false, true}) {
        SCOPED_TRACE(lateActivation ? "activation" : "fetch");
        HeldConfig config;
        engine::GameObject* go = engine::GameObject::Create("RemoteValues");
        go->SetActive(false);
        go->AddComponent<RemoteValues>()->config = &config;
        go->SetActive(true);
        engine.Step(1.0 / 60);
        ASSERT_TRUE(config.fetched);
        if (lateActivation) {
            config.fetched(true);
            ASSERT_TRUE(config.activated);
        }
        engine::Destroy(go);
        engine.Step(1.0 / 60);
        // From here on a read would give 3, so 1 or 5 at the end shows that the late answer wrote
        // nothing.
        config.active = true;
        if (lateActivation) config.activated(true);
        else config.fetched(true);
        EXPECT_FALSE(!lateActivation && config.activated) << "a fetch answered late asks for no activation";
        // The fetch answered in time gave the active default; the late activation changes nothing.
        EXPECT_EQ(RemoteValues::DifficultyValue, lateActivation ? 1 : 5);
    }
}

}  // namespace
