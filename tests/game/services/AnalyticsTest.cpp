// Analytics: what the controller sends, and when it sends nothing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/director/BattleHooks.h"
#include "game/data/BuildConfig.h"
#include "game/services/AnalyticsController.h"
#include "platform/Analytics.h"
#include "platform/Consent.h"

namespace {

// Checks when the analytics controller passes events on, using a sink that keeps event names and
// counts discards. Each step sets the consent choice and the environment, tracks one event and
// compares how far the sink's list has grown. Both settings are static, so the fixture sets them
// before each test and puts them back afterwards.
struct RecordingSink : platform::AnalyticsSink {
    std::vector<std::string> events;
    int discarded = 0;
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void Discard() override { ++discarded; }
};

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
    // Only the refusal discards. The unknown choice and the development environment hold events
    // back without dropping what waits, so four steps give a count of 1.
    EXPECT_EQ(sink.discarded, 1);
    // The battle's events come through the same gate.
    platform::Consent::Set(platform::ConsentChoice::Granted);
    // The last step left consent refused, so it had to be granted again before this call. The
    // environment is already production from that same step.
    BattleHooks::Get().track("Mission_3");
    EXPECT_EQ(sink.events.back(), "Mission_3");
}

}  // namespace
