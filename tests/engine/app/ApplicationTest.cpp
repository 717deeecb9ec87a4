/*
 * Drives the application headless through small scripts of JSON lines, then checks the exit code,
 * the moment each line ran and what was reported. A typical test registers script actions, fills a
 * LaunchOptions, calls Run, and reads the results from Time, from captured log lines or from the
 * summary file. Actions, log listeners and the clock belong to no single Application, so actions
 * can be registered before one exists and the frame count read after it is gone. Callbacks capture
 * locals of the test by reference, so those locals must outlive the run.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::string TempFile(const std::string& name, const std::string& text) {
    // Each test runs in a process of its own, at the same time as the others.
    std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is handed on.
    std::ofstream(path) << text;
    return path;
}

LaunchOptions Headless() {
    LaunchOptions o;
    o.headless = true;
    return o;
}

// Collects the warning and error lines logged while it lives, and keeps them off the terminal.
struct Problems {
    Problems() {
        Log::SetEcho(false);
        // The listener holds this object's address, so a Problems must stay where it was built
        // until the destructor removes the listener.
        token = Log::AddListener([this](const LogMessage& m) {
            if (m.kind != LogKind::Info) lines.push_back(m.text);
        });
    }
    ~Problems() {
        // Runs while lines still exists; members are destroyed only after the destructor's body.
        Log::RemoveListener(token);
        Log::SetEcho(true);
    }
    // Matches any part of a line, so tests need not repeat whole messages. With no lines collected
    // the answer is false.
    bool Mention(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    int token = 0;
};

// Stops game time as the game's pause does.
void RegisterFreeze() {
    // A scale of 0 halts Time::time() only; the script clock and the frame count go on, which the
    // tests below rely on.
    Application::RegisterScriptAction("freeze", [](const Application::Json&, std::string&) {
        Time::SetTimeScale(0);
        return true;
    });
}

TEST(Application, ScriptLinesRunAtTheirGameTimeAndQuitEndsTheRun) {
    std::vector<double> seen;
    Application::RegisterScriptAction("mark", [&](const Application::Json&, std::string&) {
        seen.push_back(Time::time());
        return true;
    });
    // The script has an empty line between its first two entries, which must be skipped rather
    // than refused.
    LaunchOptions o = Headless();
    o.scriptPath =
        TempFile("script_ok.jsonl",
                 "{\"t\": 0, \"do\": \"mark\"}\n\n{\"t\": 0.5, \"do\": \"mark\"}\n{\"t\": 1, \"do\": \"quit\"}\n");
    o.summaryPath = ::testing::TempDir() + "summary.json";
    // Far above the 60 frames needed, so it is the quit line that ends the run.
    o.frames = 1000;
    Application app(o);
    EXPECT_EQ(app.Run(), 0);
    // Stops the test here on a wrong count, since seen[1] below would otherwise read past the end.
    ASSERT_EQ(seen.size(), 2u);
    // A line runs on the first frame that has reached its time, so it may be up to one frame of
    // 1/60 s off.
    EXPECT_NEAR(seen[1], 0.5, 1.0 / 60);
    std::ifstream in(o.summaryPath);
    auto summary = nlohmann::json::parse(in);
    EXPECT_EQ(summary["frames"], 60);  // quit at t = 1 s
    // Only the presence of these keys is checked; a value such as wall_seconds differs from run to
    // run.
    for (const char* key : {"game_seconds", "wall_seconds", "scene", "errors", "battles", "state_hash"})
        EXPECT_TRUE(summary.contains(key)) << key;
}

TEST(Application, UnknownScriptActionStopsTheRunNamingTheLine) {
    std::vector<std::string> errors;
    int token = Log::AddListener([&](const LogMessage& m) {
        if (m.kind == LogKind::Error) errors.push_back(m.text);
    });
    Log::SetEcho(false);
    LaunchOptions o = Headless();
    // The bad line stands behind a quit at 0 s. Its error therefore shows that actions are looked
    // up ahead of time, not when their line comes due.
    o.scriptPath = TempFile("script_bad.jsonl", "{\"t\": 0, \"do\": \"quit\"}\n{\"t\": 1, \"do\": \"fly\"}\n");
    {
        Application app(o);
        EXPECT_NE(app.Run(), 0);
    }
    Log::SetEcho(true);
    Log::RemoveListener(token);
    // Exactly one error: the fault must not be reported a second time on the way out.
    ASSERT_EQ(errors.size(), 1u);
    // Lines are counted from 1, so the second one reads as ":2" after the file name.
    EXPECT_NE(errors[0].find("script_bad.jsonl:2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("fly"), std::string::npos);
}

TEST(Application, FramesFlagStopsTheRun) {
    LaunchOptions o = Headless();
    o.frames = 5;
    Application app(o);
    EXPECT_EQ(app.Run(), 0);
    // The count equals the flag exactly: five frames run, with no extra one before or after.
    EXPECT_EQ(Time::frameCount(), 5);
}

TEST(Application, LinesAfterAPauseComeDueOnTheScriptClock) {
    RegisterFreeze();
    // Neither clock reads -1 during the run, so a mark that never ran fails both checks below.
    double markedAt = -1, gameTimeAtMark = -1;
    Application::RegisterScriptAction("mark", [&](const Application::Json&, std::string&) {
        markedAt = Application::ScriptClock();
        gameTimeAtMark = Time::time();
        return true;
    });
    LaunchOptions o = Headless();
    // Mark and quit share the time 3. They run in file order, so the mark is recorded before the
    // run ends.
    o.scriptPath =
        TempFile("script_pause.jsonl",
                 "{\"t\": 1, \"do\": \"freeze\"}\n{\"t\": 3, \"do\": \"mark\"}\n{\"t\": 3, \"do\": \"quit\"}\n");
    o.frames = 100000;  // only so that a fault fails the test instead of hanging it
    Application app(o);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_NEAR(markedAt, 3, 1.0 / 60);
    EXPECT_NEAR(gameTimeAtMark, 1, 1.0 / 60);  // game time stood still meanwhile
    // 3 s at 60 frames per second make 180 frames, with one frame of slack for rounding.
    EXPECT_NEAR(double(Time::frameCount()), 180, 1);
}

TEST(Application, HeadlessRunThatStandsStillEndsWithAnErrorAndASummary) {
    RegisterFreeze();
    Problems problems;
    LaunchOptions o = Headless();
    // No quit line follows the freeze, so nothing in the script can end this run.
    o.scriptPath = TempFile("script_freeze.jsonl", "{\"t\": 1, \"do\": \"freeze\"}\n");
    o.summaryPath = ::testing::TempDir() + "standstill_summary.json";
    // The name is the same on every run of the test, so a file left by an earlier one would pass
    // the check for a summary.
    std::filesystem::remove(o.summaryPath);
    // Game time stops at 1 s, so the standstill limit is reached about 1 s later than its own
    // length. The extra 60 s, turned into frames at 60 per second, keep this guard well behind it.
    const auto limit = std::int64_t((Application::kMaxStandstillSeconds + 60) * 60);
    o.frames = limit;  // as above: a guard, not the way the run should end
    {
        Application app(o);
        EXPECT_EQ(app.Run(), 2);
    }
    // Tells an end by the standstill check from an end by the frame limit.
    EXPECT_LT(Time::frameCount(), limit);
    EXPECT_TRUE(problems.Mention("stood still")) << ::testing::PrintToString(problems.lines);
    std::ifstream in(o.summaryPath);
    ASSERT_TRUE(in) << "no summary";
    auto summary = nlohmann::json::parse(in);
    EXPECT_GE(summary["errors"].get<int>(), 1);
    ASSERT_FALSE(summary["messages"].empty());
    // The error comes last in the list, so it was logged before the summary was written.
    EXPECT_EQ(summary["messages"].back()["kind"], "error");
}

TEST(Application, ScriptsThatCannotBeReadAreRefusedBeforeTheRun) {
    const std::string folder = ::testing::TempDir() + "script_folder";
    std::filesystem::create_directories(folder);
    // The padding alone is as long as a line may be, so with the JSON around it the line is over
    // the limit whatever that limit is.
    const std::string longLine =
        "{\"t\": 0, \"do\": \"quit\", \"pad\": \"" + std::string(Application::kMaxScriptLineLength, 'x') + "\"}\n";
    struct Case {
        std::string path;
        const char* mentions;
    };
    const Case cases[] = {
        {folder, "is a folder"},
        {::testing::TempDir() + "no_such_script.jsonl", "cannot read"},
        {TempFile("script_long.jsonl", "{\"t\": 0, \"do\": \"quit\"}\n" + longLine), ":2: a line may hold at most"},
        {TempFile("script_text.jsonl", "quit at once\n"), ":1: a line must be a JSON object"},
        // Lines that would wait for ever, holding back the ones after them; ten frames reach 0.15 s.
        {TempFile("script_late.jsonl", "{\"t\": 0.2, \"do\": \"quit\"}\n{\"t\": 0, \"do\": \"quit\"}\n"),
         ":1: \"t\" 0.2 never comes: the run ends at 0.15 s (--frames 10)"},
        {TempFile("script_shot.jsonl", "{\"t\": 0, \"do\": \"quit\"}\n{\"t\": 0.1, \"do\": \"screenshot\"}\n"),
         ":2: screenshot needs a \"path\""},
        {TempFile("script_shot_empty.jsonl", "{\"t\": 0.1, \"do\": \"screenshot\", \"path\": \"\"}\n"),
         ":1: screenshot needs a \"path\""},
    };
    // Each case gets its own Problems, so a message from one cannot satisfy the next.
    for (const Case& c : cases) {
        Problems problems;
        LaunchOptions o = Headless();
        o.scriptPath = c.path;
        // The first frame runs at 0 s and the tenth at 9/60 = 0.15 s, the last time a line can
        // come due.
        o.frames = 10;
        Application app(o);
        EXPECT_EQ(app.Run(), 2) << c.path;
        // Zero frames: the script is refused as a whole before any line has run, even one that is
        // valid.
        EXPECT_EQ(Time::frameCount(), 0) << c.path;
        EXPECT_TRUE(problems.Mention(c.mentions)) << c.path << ": " << ::testing::PrintToString(problems.lines);
    }
}

TEST(Application, AScriptTimeBeyondTheClocksReachIsRefusedBeforeTheRun) {
    // No --frames: the clock runs on until a step of dt no longer moves it.
    Problems problems;
    LaunchOptions o = Headless();
    // At 2^53, about 9e15, neighbouring doubles are at least a second apart and adding 1/60 gives
    // the same number back. A time of 1e300 lies far beyond that point.
    o.scriptPath = TempFile("script_far.jsonl", "{\"t\": 1e300, \"do\": \"quit\"}\n{\"t\": 1, \"do\": \"quit\"}\n");
    Application app(o);
    EXPECT_EQ(app.Run(), 2);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_TRUE(problems.Mention(":1: \"t\" 1e+300 never comes: the run's clock stops advancing at"))
        << ::testing::PrintToString(problems.lines);
}

TEST(Application, ScriptIntegersOutsideTheirRangeAreRefusedNotWrapped) {
    struct Case {
        const char* line;
        bool ok;
        // Read only for accepted lines; refused ones are checked by their error text instead.
        std::int64_t value = 0;
    };
    // Cut down to 32 bits, 4294967298 would turn into the valid-looking 2, and
    // 18446744073709551615 would turn into -1 as a signed 64-bit value. Zero sits just below the
    // minimum of 1 passed in the call.
    const Case cases[] = {
        {R"({"id": 2})", true, 2},
        {R"({"id": 2147483647})", true, 2147483647},
        {R"({"id": 4294967298})", false},  // 2^32 + 2
        {R"({"id": 18446744073709551615})", false},
        {R"({"id": -9223372036854775808})", false},
        {R"({"id": 0})", false},
        {R"({"id": 1.5})", false},
        {R"({"id": "2"})", false},
        {R"({})", false},
    };
    for (const Case& c : cases) {
        std::int64_t out = -1;
        std::string error;
        const bool ok = Application::ScriptInteger(Application::Json::parse(c.line), "id", 1,
                                                   std::numeric_limits<int>::max(), out, error);
        EXPECT_EQ(ok, c.ok) << c.line;
        if (c.ok) EXPECT_EQ(out, c.value) << c.line;
        else EXPECT_NE(error.find("\"id\""), std::string::npos) << c.line << ": " << error;
    }
}

TEST(Application, TheSummaryIsWrittenWhenALogLineIsNoUtf8) {
    Problems problems;
    Application::RegisterScriptAction("warn_bytes", [](const Application::Json&, std::string&) {
        // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, and the JSON library throws by
        // default when it writes such a string.
        Log::Warning("Mission file line \"--C1\xff\xfe-\" is odd");  // bytes as a file held them
        return true;
    });
    LaunchOptions o = Headless();
    o.scriptPath =
        TempFile("script_bytes.jsonl", "{\"t\": 0, \"do\": \"warn_bytes\"}\n{\"t\": 0.1, \"do\": \"quit\"}\n");
    o.summaryPath = ::testing::TempDir() + "bytes_summary.json";
    std::filesystem::remove(o.summaryPath);
    {
        Application app(o);
        EXPECT_EQ(app.Run(), 0);
    }
    std::ifstream in(o.summaryPath);
    ASSERT_TRUE(in) << "no summary";
    // With false as the last argument a parse failure yields a discarded value instead of an
    // exception, so the next line can report it.
    const auto summary = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(summary.is_discarded());
    ASSERT_FALSE(summary["messages"].empty());
    // Each bad byte becomes its own U+FFFD, which is EF BF BD in UTF-8. Two bad bytes give two of
    // them, and the text around them is unchanged.
    EXPECT_EQ(summary["messages"][0]["text"], "Mission file line \"--C1\xef\xbf\xbd\xef\xbf\xbd-\" is odd");
}

TEST(Application, ScreenshotsAreTakenBeforeAQuitOrReportedAsMissed) {
    Problems problems;
    LaunchOptions o = Headless();
    o.scriptPath = TempFile("script_shot.jsonl",
                            "{\"t\": 0.5, \"do\": \"screenshot\", \"path\": \"now.png\"}\n"
                            "{\"t\": 0.5, \"do\": \"quit\"}\n");
    // Frame 100 is out of reach, as the quit at 0.5 s comes after about 30 frames.
    o.screenshots = {{100, "late.png"}};
    o.summaryPath = ::testing::TempDir() + "shot_summary.json";
    std::vector<std::string> taken;
    {
        Application app(o);
        // Records the path and writes no image, so the test needs no renderer.
        app.SetFrameCapture([&](const std::string& path) {
            taken.push_back(path);
            return true;
        });
        EXPECT_EQ(app.Run(), 0);
    }
    // The screenshot shares its time with the quit, yet it must be taken before the run ends.
    EXPECT_EQ(taken, std::vector<std::string>{"now.png"});
    EXPECT_TRUE(problems.Mention("\"late.png\" of frame 100 was not taken"))
        << ::testing::PrintToString(problems.lines);
    std::ifstream in(o.summaryPath);
    auto summary = nlohmann::json::parse(in);
    EXPECT_GE(summary["warnings"].get<int>(), 1);
    // Searches the whole list as text, so the position of the warning does not matter.
    EXPECT_NE(summary["messages"].dump().find("late.png"), std::string::npos);
}

}  // namespace
