// The analytics services: the bounded local event log, and batches posted to a
// loopback https backend with a failed post tried again.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"
#include "fixtures/net/TlsBackend.h"
#include "platform/Analytics.h"

namespace fs = std::filesystem;

namespace {

// A final newline adds no empty entry, so back() is the last event written. A file that cannot be
// opened gives an empty list.
std::vector<std::string> Lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(EventLog, StaysWithinItsBoundAndKeepsTheNewest) {
    // The process id keeps test runs going on at the same time out of each other's directory; the
    // removal clears what an earlier process with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("tw-events-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path log = dir / "events.jsonl";
    platform::EventLogSink sink(log.string(), 1000);
    // The names alone come to 90 + 900 + 1100 = 2090 bytes, more than the log and its ".1" file
    // may hold together, so the oldest events have to be dropped.
    for (int i = 0; i < 200; ++i) sink.LogEvent("Mission_" + std::to_string(i));
    sink.LogEvent(std::string(5000, 'x') + "\n\"{}");  // cut, escaped, still one line
    EXPECT_LE(fs::file_size(log), 1000u);
    EXPECT_LE(fs::file_size(log.string() + ".1"), 1000u);
    const auto lines = Lines(log);
    // Guards the index below: with fewer than two lines, size() - 2 would wrap around to a huge
    // value.
    ASSERT_GE(lines.size(), 2u);
    const auto last = nlohmann::json::parse(lines.back());
    EXPECT_EQ(last["event"].get<std::string>().size(), platform::kMaxEventName);
    EXPECT_EQ(nlohmann::json::parse(lines[lines.size() - 2])["event"], "Mission_199");
    EXPECT_TRUE(nlohmann::json::parse(lines.back()).contains("time"));
    sink.Discard();
    EXPECT_FALSE(fs::exists(log));
    fs::remove_all(dir);
}

TEST(BackendAnalytics, BatchesArePostedAndAFailedPostIsTriedAgain) {
    engine::Log::SetEcho(false);
    TlsBackend backend;
    // The replies are given in order: the first post is refused with 503 and the second is
    // accepted.
    backend.Reply("/analytics/events", {{503, "busy"}, {200, R"({"status":"success"})"}});
    platform::BackendAnalyticsSink::Options o;
    o.base = backend.base();
    o.batchSize = 3;
    o.flushInterval = 30;
    o.retryDelay = 1;
    platform::BackendAnalyticsSink sink(backend.client.get(), o);
    ASSERT_TRUE(sink.usable());
    // Four events against a batch size of 3: one full batch goes out at once and "d" is left to
    // wait for the interval.
    for (const char* e : {"a", "b", "c", "d"}) sink.LogEvent(e);
    sink.Update(0);
    ASSERT_TRUE(backend.PumpUntil([&] { return !sink.inFlight(); }));
    EXPECT_EQ(backend.Requests("/analytics/events").size(), 1u);
    EXPECT_EQ(sink.queued(), 4u);  // refused: kept
    sink.Update(0.5);              // before the back-off ends
    EXPECT_FALSE(sink.inFlight());
    sink.Update(1.5);
    ASSERT_TRUE(backend.PumpUntil([&] { return !sink.inFlight(); }));
    const auto posts = backend.Requests("/analytics/events");
    ASSERT_EQ(posts.size(), 2u);
    // The second post repeats the refused batch unchanged; "d" was already queued but does not
    // join it.
    EXPECT_EQ(posts[0].body, posts[1].body);
    const auto body = nlohmann::json::parse(posts[1].body);
    ASSERT_EQ(body["events"].size(), 3u);
    EXPECT_EQ(body["events"][0]["event"], "a");
    // Events leave the queue only once their post is accepted, so the count drops from 4 to 1 here
    // and not at the first attempt.
    EXPECT_EQ(sink.queued(), 1u);
    // The rest goes when the interval has passed.
    sink.Update(10);
    // One event is less than a batch and the interval of 30 has not passed yet, so nothing is
    // sent.
    EXPECT_FALSE(sink.inFlight());
    sink.Update(40);
    ASSERT_TRUE(backend.PumpUntil([&] { return !sink.inFlight(); }));
    EXPECT_EQ(sink.queued(), 0u);
    EXPECT_EQ(nlohmann::json::parse(backend.Requests("/analytics/events").back().body)["events"][0]["event"], "d");

    // Plain http to a host that is not loopback is never used.
    platform::BackendAnalyticsSink plain(backend.client.get(), {"http://example.invalid"});
    EXPECT_FALSE(plain.usable());
    // The echo setting is static, so it is switched back on for the tests that follow.
    engine::Log::SetEcho(true);
}

}  // namespace
