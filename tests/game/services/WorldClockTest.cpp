/*
 * Checks how a time text is parsed, then how a component fetches that text from a local HTTP
 * server, retries, logs and refuses. The fixture ties three things together: a server with
 * scripted replies, an engine stepped by hand and a clock that moves only when a test advances it.
 * Create wires the component before it is activated, and Run alternates between settling the
 * network and stepping the engine, so retries depend on stepped time and not on real waiting.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BackendServer.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/WorldClock.h"

using namespace std::chrono;

namespace {

engine::TimePoint At(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
    return engine::TimePoint(sys_days(year(y) / month(mo) / day(d))) + hours(h) + minutes(mi) + seconds(s);
}

TEST(WorldClockParse, ReadsTheMinuteAndIgnoresTheRest) {
    struct Case {
        const char* text;
        std::optional<engine::TimePoint> want;
    };
    // The first row drops 59.123 seconds and gives 13:45:00. The third keeps 23:59 as written: the
    // offset of two hours is ignored, not applied.
    const Case cases[] = {
        {"2026-12-27T13:45:59.123Z", At(2026, 12, 27, 13, 45)},
        {"2024-02-29T00:00", At(2024, 2, 29, 0, 0)},
        {"1999-01-05 23:59+02:00", At(1999, 1, 5, 23, 59)},
        {"2026-12-27T13:4", std::nullopt},   // too short
        {"2026-13-01T00:00", std::nullopt},  // no such month
        {"2026-02-29T00:00", std::nullopt},  // no such day
        {"2026-12-27T24:00", std::nullopt},
        {"2026-12-27T12:60", std::nullopt},
        {"2O26-12-27T13:45", std::nullopt},  // a letter for a digit
        {"", std::nullopt},
        // Only the years a time point holds: beyond them the sum would overflow.
        {"1678-01-01T00:00", At(1678, 1, 1, 0, 0)},
        {"2261-12-31T23:59", At(2261, 12, 31, 23, 59)},
        {"1677-12-31T23:59", std::nullopt},
        {"2262-04-12T00:00", std::nullopt},
        {"9999-12-31T23:59", std::nullopt},
        {"0000-01-01T00:00", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(WorldClock::ParseCurrentDateTime(c.text), c.want) << c.text;
}

class WorldClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts at an odd 30 seconds, so a result that mixed in the clock's own seconds would
        // show.
        clock = std::make_shared<engine::ManualClock>(At(2026, 1, 1, 8, 0, 30));
        engine::Clock::Set(clock);
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Clock::Set(nullptr);
        engine::Log::SetEcho(true);
    }
    WorldClock* Create(const std::string& host) {
        engine::GameObject* go = engine::GameObject::Create("WorldClock");
        go->SetActive(false);
        auto* wc = go->AddComponent<WorldClock>();
        wc->host = host;
        wc->http = &net.client;
        go->SetActive(true);
        return wc;
    }
    void Run(double seconds) {
        // Four steps of 0.25 s to the second, plus one after the loop: Run(1) makes five steps and
        // Run(4.5) nineteen, or 4.75 s, just short of the five-second retry.
        for (int i = 0; i < static_cast<int>(seconds * 4); ++i) {
            // Settled before each step, so a reply is in before engine time moves on.
            ASSERT_TRUE(net.Settle());
            net.engine.Step(0.25);
        }
        ASSERT_TRUE(net.Settle());
        net.engine.Step(0.25);
    }
    std::shared_ptr<engine::ManualClock> clock;
    // Declared before net, so it is destroyed after it and the client never outlives its server.
    BackendServer server;
    NetEngine net;
};

TEST_F(WorldClockTest, UnreadableRepliesAreRetriedFiveSecondsApart) {
    // The first reply is no JSON, the second is JSON with a text too short to parse, the third is
    // good: three attempts in all.
    server.Reply("/api/json/utc/now", {"not json", R"({"currentDateTime":"12:00"})",
                                       R"({"currentDateTime":"2026-06-30T21:17:44.5+00:00","dayOfWeek":"Tuesday"})"});
    // The component takes a host without a scheme, so only the port is cut from the server's base
    // address.
    WorldClock* wc = Create("127.0.0.1:" + server.base().substr(server.base().rfind(':') + 1));
    // Before any reading the time is the smallest time point, which a caller must not take for a
    // real time.
    EXPECT_EQ(wc->GetWorldTime(), engine::TimePoint::min());
    Run(4.5);
    EXPECT_FALSE(wc->timeFetched);
    EXPECT_EQ(server.Count("/api/json/utc/now"), 1);
    Run(10);
    ASSERT_TRUE(wc->timeFetched);
    EXPECT_EQ(server.Count("/api/json/utc/now"), 3);
    EXPECT_EQ(wc->attempts, 3);
    clock->Advance(seconds(90));
    // The fetched text counts as 21:17:00, its 44.5 seconds being dropped, and the 90 s advanced
    // on the clock make it 21:18:30.
    EXPECT_EQ(wc->GetWorldTime(), At(2026, 6, 30, 21, 18, 30));
    Run(10);
    EXPECT_EQ(server.Count("/api/json/utc/now"), 3);  // read once, then no more asking
}

TEST_F(WorldClockTest, TheServicesTimeTextIsLoggedBoundedAndEscaped) {
    const std::string tail(20000, 'x');
    // The JSON escapes decode to a real line break and an escape character. The first sixteen
    // characters are still a valid time, so the text is accepted and logged.
    server.Reply("/api/json/utc/now",
                 {R"({"currentDateTime":"2026-06-30T21:17\n[error] forged\u001b[2J)" + tail + R"("})"});
    std::vector<std::string> lines;
    const int token = engine::Log::AddListener([&](const engine::LogMessage& m) { lines.push_back(m.text); });
    WorldClock* wc = Create("127.0.0.1:" + server.base().substr(server.base().rfind(':') + 1));
    Run(1);
    engine::Log::RemoveListener(token);
    ASSERT_TRUE(wc->timeFetched);
    bool logged = false;
    for (const std::string& line : lines) {
        // The text is over 20000 characters long, so this holds only if it is cut before logging.
        EXPECT_LT(line.size(), 200u);
        EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
        logged |= line.starts_with("2026-06-30T21:17\\x0a[error] forged\\x1b[2J");
    }
    EXPECT_TRUE(logged);
}

TEST_F(WorldClockTest, ARedirectIsNotFollowed) {
    // The time service's host speaks plain HTTP: a redirect is not taken, wherever it points.
    server.Redirect("/api/json/utc/now", server.base() + "/elsewhere");
    // A valid time waits at the target, so following the redirect would set timeFetched.
    server.Reply("/elsewhere", {R"({"currentDateTime":"2026-06-30T21:17"})"});
    WorldClock* wc = Create("127.0.0.1:" + server.base().substr(server.base().rfind(':') + 1));
    Run(1);
    EXPECT_FALSE(wc->timeFetched);
    EXPECT_EQ(server.Count("/elsewhere"), 0);
}

TEST_F(WorldClockTest, AYearBeyondTheClocksRangeIsRefusedWithALogLine) {
    std::vector<std::string> warnings;
    const int token = engine::Log::AddListener([&](const engine::LogMessage& m) {
        if (m.kind == engine::LogKind::Warning) warnings.push_back(m.text);
    });
    server.Reply("/api/json/utc/now", {R"({"currentDateTime":"9999-12-31T23:59"})"});
    WorldClock* wc = Create("127.0.0.1:" + server.base().substr(server.base().rfind(':') + 1));
    Run(1);
    engine::Log::RemoveListener(token);
    EXPECT_FALSE(wc->timeFetched);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("the year is outside"), std::string::npos) << warnings.back();
}

TEST_F(WorldClockTest, NoHostAsksNothing) {
    WorldClock* wc = Create("");
    // Longer than the five seconds between attempts, so neither a first request nor a retry is
    // made.
    Run(6);
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_FALSE(wc->timeFetched);
}

}  // namespace
