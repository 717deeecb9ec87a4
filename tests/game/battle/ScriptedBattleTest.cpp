// The real game, headless, driven by scripts: mission 1 won by a scripted
// player, the same result for the same seed, and the menu battle running on.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/Settings.h"

namespace {

// Named after the running test too: CTest runs these tests side by side.
std::string TempPath(const std::string& name) {
    return std::string(TW_TEST_BINARY_DIR) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           "_" + name;
}

// The real executable, as a reviewer would run it.
nlohmann::json RunGame(const std::string& script, std::uint64_t seed,
                       const std::string& settings = ":memory:", const std::string& flags = "", int expectedExit = 0) {
    const std::string summary = TempPath("units_summary.json");
    std::remove(summary.c_str());
    const std::string command = std::string(TW_TEST_BINARY_DIR) + "/app/trenchwork --headless --seed " +
                                std::to_string(seed) + " --settings '" + settings + "' --script '" + script +
                                "' --summary '" + summary + "' " + flags + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (expectedExit == 0) EXPECT_EQ(status, 0) << command;
    else EXPECT_NE(status, 0) << command;
    std::ifstream in(summary);
    return nlohmann::json::parse(in, nullptr, false);
}

// A player who deploys a rifle squad every 8 s from `start`, lanes in turn, then waits.
std::string PlayerScript(double quitAt, const std::string& first = "", double start = 12) {
    const std::string path = TempPath("units_player.jsonl");
    std::ofstream out(path);
    out << first;
    for (int i = 0; i < 60; ++i)
        out << "{\"t\": " << start + 8 * i << ", \"do\": \"deploy\", \"unit\": 56, \"lane\": " << i % 3 << "}\n";
    out << "{\"t\": " << quitAt << ", \"do\": \"quit\"}\n";
    return path;
}

}  // namespace

TEST(ScriptedBattle, MissionOneIsWonTheSameWayForTheSameSeed) {
    // A player who won mission 1 once replays it: no introduction, the opponent
    // plays from the start (a new player's first battle is the introduction).
    const std::string settings = TempPath("units_replay_settings.db");
    auto replayer = [&] {  // afresh for each run: a run writes its results
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
        engine::Settings s(settings);
        s.SetInt("campaign_wins", 1);
        return settings;
    };
    const std::string script = PlayerScript(600, "{\"t\": 10, \"do\": \"mission\", \"id\": 1}\n", 18);
    const auto first = RunGame(script, 7, replayer());
    const auto second = RunGame(script, 7, replayer());
    ASSERT_TRUE(first.is_object());
    ASSERT_GE(first["battles"].size(), 1u);
    const auto& battle = first["battles"].back();  // after the menu battle
    EXPECT_EQ(battle["mission"], 1);
    EXPECT_EQ(battle["result"], "victory");
    EXPECT_EQ(battle["morale_enemy"], 0);
    // Won in a fight, inside the six minutes a player expects of the first mission:
    // both sides shot and killed, and kills moved most of the morale.
    EXPECT_LT(double(battle["seconds"]), 360.0);
    EXPECT_GT(battle["shots_by_user"], 0);
    EXPECT_GT(battle["shots_by_enemy"], 0);
    EXPECT_GT(battle["kills_by_user"], 0);
    EXPECT_GT(battle["kills_by_enemy"], 0);
    EXPECT_GT(battle["morale_moved_by_kills"], battle["morale_moved_by_flanks"]);
    EXPECT_GT(battle["deploys_by_user"], 0);
    EXPECT_EQ(first["errors"], 0);
    EXPECT_EQ(first["state_hash"], second["state_hash"]);
    EXPECT_EQ(first["battles"], second["battles"]);
    EXPECT_NE(RunGame(script, 8, replayer())["state_hash"], first["state_hash"]);
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
}

TEST(ScriptedBattle, ANewPlayersDeployLinesSkipTheIntroductionAndFightMissionOne) {
    // Fresh settings: mission 1 opens with the introduction, whose card pauses the
    // battle. The shortcut plays no lesson, so the first `deploy` ends it unmarked.
    const auto out = RunGame(PlayerScript(600), 1);
    ASSERT_TRUE(out.is_object());
    ASSERT_EQ(out["battles"].size(), 1u);
    const auto& battle = out["battles"][0];
    EXPECT_EQ(battle["mission"], 1);
    EXPECT_NE(battle["result"], "running");
    EXPECT_GT(battle["shots_by_user"], 0);
    EXPECT_GT(battle["deploys_by_enemy"], 0) << "the opponent joined when the lesson ended";
    EXPECT_EQ(out["tutorials"]["started"], nlohmann::json::array({112}));
    EXPECT_EQ(out["tutorials"]["marked"], nlohmann::json::array());
    EXPECT_EQ(out["errors"], 0);
}

TEST(ScriptedBattle, MissionOneIsLostByAVeteranWhoSendsNobody) {
    // Forty wins and a high rank give the opponent its whole roster at higher
    // levels; its assault troops walk through the empty trenches and flank.
    const std::string settings = TempPath("units_lose_settings.db");
    auto veteran = [&] {  // afresh for each run: a run writes its results
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
        engine::Settings s(settings);
        s.SetInt("campaign_wins", 40);
        s.SetInt("xp", 1000000);
    };
    const std::string script = TempPath("units_idle.jsonl");
    {
        std::ofstream out(script);
        out << "{\"t\": 12, \"do\": \"mission\", \"id\": 1}\n{\"t\": 2400, \"do\": \"quit\"}\n";
    }
    veteran();
    const auto first = RunGame(script, 7, settings);
    veteran();
    const auto second = RunGame(script, 7, settings);
    ASSERT_TRUE(first.is_object());
    ASSERT_GE(first["battles"].size(), 1u);
    const auto& battle = first["battles"].back();
    EXPECT_EQ(battle["mission"], 1);
    EXPECT_EQ(battle["result"], "defeat");
    EXPECT_EQ(battle["morale_user"], 0);
    EXPECT_EQ(battle["deploys_by_user"], 0);
    EXPECT_GT(battle["deploys_by_enemy"], 0);
    EXPECT_EQ(first["battles"], second["battles"]);
    EXPECT_EQ(first["state_hash"], second["state_hash"]);
    std::remove(settings.c_str());
}

TEST(ScriptedBattle, MenuBattlePlaysBothSidesForTenMinutesWithoutEnding) {
    // A player with a win is shown the main menu, and the battle behind it.
    const std::string settings = TempPath("units_menu_settings.db");
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
    {
        engine::Settings s(settings);
        s.SetInt("campaign_wins", 3);
    }
    const std::string script = TempPath("units_menu.jsonl");
    {
        std::ofstream out(script);
        out << "{\"t\": 600, \"do\": \"quit\"}\n";
    }
    const auto summary = RunGame(script, 3, settings);
    ASSERT_TRUE(summary.is_object());
    ASSERT_GE(summary["battles"].size(), 1u);
    const auto& battle = summary["battles"].back();
    EXPECT_EQ(battle["type"], "menu");
    EXPECT_EQ(battle["result"], "running");
    EXPECT_GE(double(battle["seconds"]), 590.0);
    std::remove(settings.c_str());
}

TEST(ScriptedBattle, AScriptedMissionClosesTheMainMenuOverTheBattle) {
    // A returning player lands on the main menu; a battle started by the script
    // leaves it closed, so its buttons can no longer be pressed.
    const std::string settings = TempPath("units_menu_close_settings.db");
    const std::string script = TempPath("units_menu_close.jsonl");
    for (const bool mission : {false, true}) {
        SCOPED_TRACE(mission ? "after a mission" : "on the menu");
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
        {
            engine::Settings s(settings);
            s.SetInt("campaign_wins", 3);
        }
        {
            std::ofstream out(script);
            if (mission) out << "{\"t\": 12, \"do\": \"mission\", \"id\": 1}\n";
            // Past the mission's loading window.
            out << "{\"t\": 24, \"do\": \"press\", \"path\": \"LeaderboardButton\"}\n{\"t\": 25, \"do\": \"quit\"}\n";
        }
        // A press on a hidden element fails the run.
        RunGame(script, 7, settings, "", mission ? 2 : 0);
    }
    std::remove(settings.c_str());
}

TEST(ScriptedBattle, WithoutTheOpponentTheStageSendsItsWaves) {
    // A development run switches the opponent decision maker off before the
    // first battle: mission 1's three waves come from the stage and are fought.
    // (A development run plays no tutorial, so the game opens on the main menu.)
    const std::string off =
        "{\"t\": 0, \"do\": \"switch\", \"name\": \"newAISystem\", \"value\": false}\n"
        "{\"t\": 10, \"do\": \"mission\", \"id\": 1}\n";
    const std::string script = PlayerScript(300, off, 18);
    const auto summary = RunGame(script, 7, ":memory:", "--env development");
    ASSERT_TRUE(summary.is_object());
    ASSERT_GE(summary["battles"].size(), 1u);
    const auto& battle = summary["battles"].back();
    EXPECT_EQ(battle["mission"], 1);
    EXPECT_GE(battle["deploys_by_enemy"], 3);  // one unit at least in each wave
    EXPECT_GE(battle["kills_by_user"], battle["deploys_by_enemy"]);
    EXPECT_GT(battle["kills_by_enemy"], 0);
    EXPECT_EQ(summary["state_hash"], RunGame(script, 7, ":memory:", "--env development")["state_hash"]);
    // The shipped build keeps the switch: a production run refuses the line.
    RunGame(script, 7, ":memory:", "", 1);
}
