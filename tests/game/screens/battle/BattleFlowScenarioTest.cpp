// The real game, headless, through its battle windows: a new player wins
// mission 1, goes on from the result window into mission 2, loses it and
// retries it from the result window; the next start of the game with the same
// settings file remembers the victory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

std::string TempPath(const std::string& name) { return std::string(TW_TEST_BINARY_DIR) + "/battle_flow_" + name; }

nlohmann::json RunGame(const std::string& script, const std::string& settings) {
    const std::string summary = TempPath("summary.json");
    std::remove(summary.c_str());
    const std::string command = std::string(TW_TEST_BINARY_DIR) + "/app/trenchwork --headless --seed 7 --settings '" +
                                settings + "' --script '" + script + "' --summary '" + summary + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(summary);
    return nlohmann::json::parse(in, nullptr, false);
}

// Rifle squads every 8 s, lanes in turn, through mission 1; mission 2 is left to
// the opponent, who flanks the empty lanes; the result window's buttons by name.
std::string FlowScript() {
    std::vector<std::pair<double, std::string>> lines;
    for (int i = 0; i < 36; ++i)
        lines.push_back({15.0 + 8 * i, "{\"t\": " + std::to_string(15 + 8 * i) +
                                           ", \"do\": \"deploy\", \"unit\": 56, \"lane\": " + std::to_string(i % 3) + "}"});
    lines.push_back({301, R"({"t": 301, "do": "press", "path": "ResultWindow/Frame/OKButton"})"});
    lines.push_back({760, R"({"t": 760, "do": "press", "path": "ResultWindow/Frame/RetryButton"})"});
    lines.push_back({780, R"({"t": 780, "do": "quit"})"});
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::string path = TempPath("script.jsonl");
    std::ofstream out(path);
    for (const auto& [t, line] : lines) out << line << "\n";
    return path;
}

}  // namespace

TEST(BattleFlow, WinGoOnLoseRetryAndTheNextStartRemembers) {
    const std::string settings = TempPath("settings.db");
    std::remove(settings.c_str());
    const auto first = RunGame(FlowScript(), settings);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["errors"], 0);
    ASSERT_EQ(first["battles"].size(), 3u);
    EXPECT_EQ(first["battles"][0]["mission"], 1);
    EXPECT_EQ(first["battles"][0]["result"], "victory");
    EXPECT_EQ(first["battles"][1]["mission"], 2);
    EXPECT_EQ(first["battles"][1]["result"], "defeat");
    EXPECT_EQ(first["battles"][2]["mission"], 2);
    EXPECT_EQ(first["battles"][2]["result"], "running");
    const std::vector<std::string> windows = first["windows"];
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "ResultWindow"), 2);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "MissionLoadingWindow"), 3);

    // Started again on the same file, the player is past mission 1: no campaign battle opens by itself.
    const std::string quit = TempPath("quit.jsonl");
    std::ofstream(quit) << "{\"t\": 30, \"do\": \"quit\"}\n";
    const auto second = RunGame(quit, settings);
    ASSERT_TRUE(second.is_object());
    for (const auto& battle : second["battles"]) EXPECT_NE(battle["type"], "campaign") << battle.dump();
}
