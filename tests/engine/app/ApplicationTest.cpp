#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::string TempFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

LaunchOptions Headless() {
    LaunchOptions o;
    o.headless = true;
    return o;
}

TEST(Application, ScriptLinesRunAtTheirGameTimeAndQuitEndsTheRun) {
    std::vector<double> seen;
    Application::RegisterScriptAction("mark", [&](const Application::Json&, std::string&) {
        seen.push_back(Time::time());
        return true;
    });
    LaunchOptions o = Headless();
    o.scriptPath = TempFile("script_ok.jsonl",
                            "{\"t\": 0, \"do\": \"mark\"}\n\n{\"t\": 0.5, \"do\": \"mark\"}\n{\"t\": 1, \"do\": \"quit\"}\n");
    o.summaryPath = ::testing::TempDir() + "summary.json";
    o.frames = 1000;
    Application app(o);
    EXPECT_EQ(app.Run(), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1], 0.5, 1.0 / 60);
    std::ifstream in(o.summaryPath);
    auto summary = nlohmann::json::parse(in);
    EXPECT_EQ(summary["frames"], 60);  // quit at t = 1 s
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
    o.scriptPath = TempFile("script_bad.jsonl", "{\"t\": 0, \"do\": \"quit\"}\n{\"t\": 1, \"do\": \"fly\"}\n");
    {
        Application app(o);
        EXPECT_NE(app.Run(), 0);
    }
    Log::SetEcho(true);
    Log::RemoveListener(token);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("script_bad.jsonl:2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("fly"), std::string::npos);
}

TEST(Application, FramesFlagStopsTheRun) {
    LaunchOptions o = Headless();
    o.frames = 5;
    Application app(o);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(Time::frameCount(), 5);
}

}  // namespace
