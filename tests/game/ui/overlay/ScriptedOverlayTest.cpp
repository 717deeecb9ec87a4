// The real game, headless, played only through the battle overlay: a player
// who presses the rifle button and taps the ground wins mission 1 against an
// opponent that fights back; the same script without the presses loses.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/Settings.h"

namespace {

// Named after the running test: CTest runs these tests side by side.
std::string TempPath(const std::string& name) {
    return std::string(TW_TEST_BINARY_DIR) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           "_" + name;
}

// A player who won mission 1 once and replays it (a new player's first
// battle is the introduction, without an opponent until it ends).
nlohmann::json RunGame(const std::string& script, std::uint64_t seed) {
    const std::string summary = TempPath("overlay_summary.json");
    const std::string settings = TempPath("overlay_settings.db");
    std::remove(summary.c_str());
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
    engine::Settings(settings).SetInt("campaign_wins", 1);
    const std::string command = std::string(TW_TEST_BINARY_DIR) + "/app/trenchwork --headless --seed " +
                                std::to_string(seed) + " --settings '" + settings + "' --script '" + script +
                                "' --summary '" + summary + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(summary);
    return nlohmann::json::parse(in, nullptr, false);
}

// Every 8 s: press the rifle button (or not), then tap the ground of the next
// lane with a drag that does not move. The ground points are top-left pixels
// of the 1280x720 headless screen, left of the unit row.
std::string OverlayPlayer(bool press) {
    const std::string path = TempPath(press ? "overlay_player.jsonl" : "overlay_idle.jsonl");
    std::ofstream out(path);
    out << "{\"t\": 10, \"do\": \"mission\", \"id\": 1}\n";
    const int laneY[] = {518, 439, 360};
    // From the end of the mission loading window until shortly before the
    // victory, after which the result window takes the overlay's place.
    for (int i = 0; i < 28; ++i) {
        const int t = 22 + 8 * i, y = laneY[i % 3];
        if (press) out << "{\"t\": " << t << ", \"do\": \"press\", \"name\": \"ItemButton_56\"}\n";
        out << "{\"t\": " << t << ".5, \"do\": \"drag\", \"from\": [150, " << y << "], \"to\": [150, " << y
            << "], \"seconds\": 0}\n";
    }
    out << "{\"t\": 1200, \"do\": \"quit\"}\n";
    return path;
}

const nlohmann::json& Battle(const nlohmann::json& summary) {
    static const nlohmann::json none = nlohmann::json::object();
    if (!summary.is_object() || !summary.contains("battles") || summary["battles"].empty()) return none;
    return summary["battles"].back();
}

}  // namespace

TEST(ScriptedOverlay, PressingTheUnitButtonAndTappingTheGroundWinsMissionOne) {
    const auto summary = RunGame(OverlayPlayer(true), 7);
    const auto& battle = Battle(summary);
    ASSERT_FALSE(battle.empty());
    EXPECT_EQ(battle["mission"], 1);
    EXPECT_EQ(battle["result"], "victory");
    EXPECT_GT(battle.value("deploys_by_user", 0), 0);
    // Both sides fight: the player's squads kill and lose soldiers.
    EXPECT_GT(battle.value("kills_by_user", 0), 0);
    EXPECT_GT(battle.value("kills_by_enemy", 0), 0);
    ASSERT_TRUE(summary.contains("windows"));
    EXPECT_NE(std::find(summary["windows"].begin(), summary["windows"].end(), "GameOverlayWindow"),
              summary["windows"].end());
}

TEST(ScriptedOverlay, TheSameTapsWithoutPressesLoseMissionOne) {
    const auto summary = RunGame(OverlayPlayer(false), 7);
    const auto& battle = Battle(summary);
    ASSERT_FALSE(battle.empty());
    EXPECT_EQ(battle["mission"], 1);
    EXPECT_EQ(battle["result"], "defeat");
    EXPECT_EQ(battle.value("deploys_by_user", 0), 0);
}
