// The game run twice in one process (as the benchmarks do): the second run
// starts up and reaches its battle like the first.
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "game/GameRunner.h"

TEST(SecondRun, ReachesItsBattleLikeTheFirst) {
    const std::string dir = std::string(TW_TEST_BINARY_DIR) + "/second_run_";
    const std::string script = dir + "script.jsonl", summary = dir + "summary.json";
    {
        std::ofstream out(script);
        // A deploy line needs the battle director: it stops a run still loading.
        out << "{\"t\": 12, \"do\": \"deploy\", \"unit\": 56, \"lane\": 1}\n{\"t\": 40, \"do\": \"quit\"}\n";
    }
    engine::Log::SetEcho(false);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::remove(summary.c_str());
        engine::LaunchOptions options;
        options.headless = true;
        options.seed = 7;
        options.settingsPath = ":memory:";
        options.scriptPath = script;
        options.summaryPath = summary;
        EXPECT_EQ(RunTrenchwork(options), 0);
        std::ifstream in(summary);
        const auto s = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s["errors"], 0);
        EXPECT_EQ(s["director_initialised"], true);
        ASSERT_EQ(s["battles"].size(), 1u);
        EXPECT_EQ(s["battles"][0]["mission"], 1);
        EXPECT_EQ(s["battles"][0]["deploys_by_user"], 1);
        EXPECT_EQ(s["tutorials"]["started"], nlohmann::json::array({112})) << "each run is a new player's first";
    }
    engine::Log::SetEcho(true);
    std::remove(script.c_str());
    std::remove(summary.c_str());
}
