// The real game, headless, through its battle windows: a new player plays the
// introduction and wins mission 1, goes on from the result window into
// mission 2, takes its mortar lesson, then sends nobody, loses it and retries
// it from the result window; the next start of the game with the same
// settings file remembers the victory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../NewPlayerIntro.h"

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

// After the introduction, rifle squads every 8 s in mission 1, lanes in turn;
// mission 2's lesson (close its window, drag the mortar from its button, a
// top-left pixel of the 1280x720 headless screen); the result window's buttons
// by name.
std::string FlowScript() {
    std::vector<std::pair<double, std::string>> lines;
    lines.push_back({0, new_player::IntroLines()});
    for (int i = 0; i < 20; ++i) {
        const double t = new_player::kIntroDoneAt + 8 * i;
        lines.push_back({t, "{\"t\": " + std::to_string(t) +
                                ", \"do\": \"deploy\", \"unit\": 56, \"lane\": " + std::to_string(i % 3) + "}"});
    }
    lines.push_back({231, R"({"t": 231, "do": "press", "path": "ResultWindow/Frame/OKButton"})"});
    lines.push_back({244, R"({"t": 244, "do": "press", "path": "TutorialWindow/BG"})"});
    lines.push_back({246, R"({"t": 246, "do": "drag", "from": [746, 690], "to": [900, 439], "seconds": 0.5})"});
    lines.push_back({590, R"({"t": 590, "do": "press", "path": "ResultWindow/Frame/RetryButton"})"});
    lines.push_back({610, R"({"t": 610, "do": "quit"})"});
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::string path = TempPath("script.jsonl");
    std::ofstream out(path);
    for (const auto& [t, line] : lines) out << line << (line.back() == '\n' ? "" : "\n");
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
