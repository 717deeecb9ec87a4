// Analytics: the bounded local event log, consent gating, and batches posted
// to a loopback https backend with a failed post tried again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "TlsBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/director/BattleHooks.h"
#include "game/data/BuildConfig.h"
#include "game/services/AnalyticsController.h"
#include "platform/Analytics.h"
#include "platform/Consent.h"

namespace fs = std::filesystem;

namespace {

struct RecordingSink : platform::AnalyticsSink {
    std::vector<std::string> events;
    int discarded = 0;
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void Discard() override { ++discarded; }
};

std::vector<std::string> Lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(EventLog, StaysWithinItsBoundAndKeepsTheNewest) {
    const fs::path dir = fs::temp_directory_path() / ("tw-events-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path log = dir / "events.jsonl";
    platform::EventLogSink sink(log.string(), 1000);
    for (int i = 0; i < 200; ++i) sink.LogEvent("Mission_" + std::to_string(i));
    sink.LogEvent(std::string(5000, 'x') + "\n\"{}");  // cut, escaped, still one line
    EXPECT_LE(fs::file_size(log), 1000u);
    EXPECT_LE(fs::file_size(log.string() + ".1"), 1000u);
    const auto lines = Lines(log);
    ASSERT_GE(lines.size(), 2u);
    const auto last = nlohmann::json::parse(lines.back());
    EXPECT_EQ(last["event"].get<std::string>().size(), platform::kMaxEventName);
    EXPECT_EQ(nlohmann::json::parse(lines[lines.size() - 2])["event"], "Mission_199");
    EXPECT_TRUE(nlohmann::json::parse(lines.back()).contains("time"));
    sink.Discard();
    EXPECT_FALSE(fs::exists(log));
    fs::remove_all(dir);
}

class AnalyticsControllerTest : public ::testing::Test {
public:
    engine::Engine engine;
    RecordingSink sink;
    AnalyticsController* analytics = nullptr;
    void SetUp() override {
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
        platform::Consent::Set(platform::ConsentChoice::Unknown);
        engine::GameObject* go = engine::GameObject::Create("Analytics");
        go->SetActive(false);
        analytics = go->AddComponent<AnalyticsController>();
        analytics->sinks = {&sink};
        go->SetActive(true);
    }
    void TearDown() override {
        platform::Consent::Set(platform::ConsentChoice::Unknown);
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
    }
};

TEST_F(AnalyticsControllerTest, NothingIsSentWithoutConsentAndARefusalDropsWhatWaits) {
    struct Step {
        platform::ConsentChoice consent;
        Data::ENVIRONMENT env;
        bool sent;
    };
    const Step steps[] = {
        {platform::ConsentChoice::Unknown, Data::ENVIRONMENT::PRODUCTION, false},
        {platform::ConsentChoice::Granted, Data::ENVIRONMENT::PRODUCTION, true},
        {platform::ConsentChoice::Granted, Data::ENVIRONMENT::DEVELOPMENT, false},
        {platform::ConsentChoice::Refused, Data::ENVIRONMENT::PRODUCTION, false},
    };
    for (const Step& s : steps) {
        platform::Consent::Set(s.consent);
        BuildConfig::env = s.env;
        const size_t before = sink.events.size();
        analytics->Track("units_upgrade");
        EXPECT_EQ(sink.events.size() - before, s.sent ? 1u : 0u) << platform::ToString(s.consent);
    }
    EXPECT_EQ(sink.discarded, 1);
    // The battle's events come through the same gate.
    platform::Consent::Set(platform::ConsentChoice::Granted);
    BattleHooks::Get().track("Mission_3");
    EXPECT_EQ(sink.events.back(), "Mission_3");
}

TEST(BackendAnalytics, BatchesArePostedAndAFailedPostIsTriedAgain) {
    engine::Log::SetEcho(false);
    TlsBackend backend;
    backend.Reply("/analytics/events", {{503, "busy"}, {200, R"({"status":"success"})"}});
    platform::BackendAnalyticsSink::Options o;
    o.base = backend.base();
    o.batchSize = 3;
    o.flushInterval = 30;
    o.retryDelay = 1;
    platform::BackendAnalyticsSink sink(backend.client.get(), o);
    ASSERT_TRUE(sink.usable());
    for (const char* e : {"a", "b", "c", "d"}) sink.LogEvent(e);
    sink.Update(0);
    ASSERT_TRUE(backend.PumpUntil([&] { return !sink.inFlight(); }));
    EXPECT_EQ(backend.Requests("/analytics/events").size(), 1u);
    EXPECT_EQ(sink.queued(), 4u);  // refused: kept
    sink.Update(0.5);               // before the back-off ends
    EXPECT_FALSE(sink.inFlight());
    sink.Update(1.5);
    ASSERT_TRUE(backend.PumpUntil([&] { return !sink.inFlight(); }));
    const auto posts = backend.Requests("/analytics/events");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].body, posts[1].body);
    const auto body = nlohmann::json::parse(posts[1].body);
    ASSERT_EQ(body["events"].size(), 3u);
    EXPECT_EQ(body["events"][0]["event"], "a");
    EXPECT_EQ(sink.queued(), 1u);
    // The rest goes when the interval has passed.
    sink.Update(10);
    EXPECT_FALSE(sink.inFlight());
    sink.Update(40);
    ASSERT_TRUE(backend.PumpUntil([&] { return !sink.inFlight(); }));
    EXPECT_EQ(sink.queued(), 0u);
    EXPECT_EQ(nlohmann::json::parse(backend.Requests("/analytics/events").back().body)["events"][0]["event"], "d");

    // Plain http to a host that is not loopback is never used.
    platform::BackendAnalyticsSink plain(backend.client.get(), {"http://example.invalid"});
    EXPECT_FALSE(plain.usable());
    engine::Log::SetEcho(true);
}

}  // namespace
