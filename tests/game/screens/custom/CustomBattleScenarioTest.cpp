// The real game, headless: a returning player opens the custom battle from
// the main menu, picks hard, rain, four trenches, a background and a second
// unit by pressing the window's controls and typing the count, plays the
// battle to its end, and the summary shows the battle as it was set up. The
// same seed and script play the same battle.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/Settings.h"

namespace {

std::string TempPath(const std::string& name) { return std::string(TW_TEST_BINARY_DIR) + "/custom_battle_" + name; }

// A player who has played the introduction: the game opens on the main menu.
std::string ReturningPlayer(const std::string& name) {
    const std::string path = TempPath(name);
    std::remove(path.c_str());
    engine::Settings settings(path);
    settings.SetInt("tutorial_112", 1);
    return path;
}

nlohmann::json RunGame(const std::string& script, const std::string& settings, const std::string& name) {
    const std::string summary = TempPath(name + "_summary.json");
    std::remove(summary.c_str());
    const std::string command = std::string(TW_TEST_BINARY_DIR) + "/app/trenchwork --headless --seed 5 --settings '" +
                                settings + "' --script '" + script + "' --summary '" + summary + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(summary);
    return nlohmann::json::parse(in, nullptr, false);
}

std::string SetUpAndPlayScript() {
    std::vector<std::pair<double, std::string>> lines = {
        {12, R"("do": "press", "name": "CustomBattleButton")"},
        {13, R"("do": "press", "name": "HardToggle")"},
        {13.2, R"("do": "press", "name": "RainToggle")"},
        {13.4, R"("do": "press", "name": "TrenchesInputField")"},
        {13.6, R"("do": "type", "text": "4", "backspaces": 1)"},
        {13.8, R"("do": "press", "name": "CustomBattleWindowItemButton_57")"},
        {14, R"("do": "press", "name": "BG3")"},
        {14.5, R"("do": "press", "name": "PlayButton")"},
    };
    // Riflemen, and an officer now and then, lane after lane, until the battle is decided.
    for (int i = 0; i < 90; ++i)
        lines.push_back({22.0 + 5 * i, "\"do\": \"deploy\", \"unit\": " + std::to_string(i % 4 == 3 ? 57 : 56) +
                                           ", \"lane\": " + std::to_string(i % 3)});
    lines.push_back({480, R"("do": "quit")"});
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::string path = TempPath("script.jsonl");
    std::ofstream out(path);
    for (const auto& [t, line] : lines) out << "{\"t\": " << t << ", " << line << "}\n";
    return path;
}

}  // namespace

TEST(CustomBattleScenario, SetUpThroughTheWindowAndPlayedToItsEnd) {
    const std::string script = SetUpAndPlayScript();
    const auto run = RunGame(script, ReturningPlayer("first.db"), "first");
    ASSERT_TRUE(run.is_object());
    EXPECT_EQ(run["errors"], 0);
    const std::vector<std::string> windows = run["windows"];
    EXPECT_NE(std::find(windows.begin(), windows.end(), "CustomBattleWindow"), windows.end());
    EXPECT_NE(std::find(windows.begin(), windows.end(), "ResultWindow"), windows.end());

    std::vector<nlohmann::json> custom;
    for (const auto& b : run["battles"])
        if (b["type"] == "custom") custom.push_back(b);
    ASSERT_EQ(custom.size(), 1u) << run["battles"].dump();
    const auto& battle = custom[0];
    EXPECT_EQ(battle["mission"], 692);
    EXPECT_NE(battle["result"], "running");
    EXPECT_GT(battle["deploys_by_user"].get<int>(), 3);
    EXPECT_GT(battle["deploys_by_enemy"].get<int>(), 0);
    const auto& settings = battle["custom"];
    EXPECT_EQ(settings["difficulty"], 1);  // HARD
    EXPECT_EQ(settings["trenches"], 4);
    EXPECT_EQ(settings["rain"], true);
    EXPECT_EQ(settings["background"], "BG_3");
    EXPECT_EQ(settings["bunkers"], false);
    const std::vector<int> troops = settings["troops"];
    EXPECT_NE(std::find(troops.begin(), troops.end(), 56), troops.end());
    EXPECT_NE(std::find(troops.begin(), troops.end(), 57), troops.end());

    // The same seed and script play the same battle.
    const auto again = RunGame(script, ReturningPlayer("second.db"), "second");
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["state_hash"], run["state_hash"]);
}
