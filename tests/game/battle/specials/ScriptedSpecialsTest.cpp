// The real game, headless: a player in mission 28 who uses every booster kind,
// sends gas that the opponent answers with masks, calls the support strike and
// a medic kit. The summary shows what each did.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/Settings.h"

namespace {

// Puts the running test's name into the file name, so that tests sharing the directory don't
// overwrite each other's files. It must be called from inside a test, as there is no current test
// info otherwise.
std::string TempPath(const std::string& name) {
    return std::string(TW_TEST_BINARY_DIR) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           "_" + name;
}

// Plays one scripted battle in a separate process and returns its parsed summary. An old summary
// is deleted first, so a run that writes nothing can't pass on the results of an earlier one.
nlohmann::json RunGame(const std::string& script, std::uint64_t seed, const std::string& settings) {
    const std::string summary = TempPath("summary.json");
    std::remove(summary.c_str());
    const std::string command = std::string(TW_TEST_BINARY_DIR) + "/app/trenchwork --headless --seed " +
                                std::to_string(seed) + " --settings '" + settings + "' --script '" + script +
                                "' --summary '" + summary + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(summary);
    // With exceptions turned off, a missing or broken summary gives a discarded value instead of a
    // throw. The caller's is_object check catches that.
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(ScriptedSpecials, EveryBoosterGasAndMasksAStrikeAndAMedicKitInOneBattle) {
    // A player who bought one of each timed booster; the one-time kinds come
    // with every new player.
    const std::string settings = TempPath("settings.db");
    // Rebuilds the same starting player before each run. The -wal and -shm files beside the
    // database can hold its data too, so they go with it. The settings object is destroyed when
    // the lambda returns, before the game opens the file.
    auto player = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
        engine::Settings s(settings);
        for (int id : {106, 107, 108}) s.SetInt("booster_" + std::to_string(id), 1);
    };
    const std::string script = std::string(TW_FIXTURES_DIR) + "/battle/boosters_gas_strike_medic.jsonl";
    player();
    // Script, seed and starting settings are the same for both runs, so the battles and the state
    // hash compared at the end must match exactly.
    const auto first = RunGame(script, 9, settings);
    player();
    const auto second = RunGame(script, 9, settings);
    ASSERT_TRUE(first.is_object());
    ASSERT_EQ(first["battles"].size(), 1u);
    const auto& battle = first["battles"][0];
    EXPECT_EQ(battle["mission"], 28);
    EXPECT_EQ(battle["result"], "victory");
    const auto& specials = battle["specials"];
    for (const char* id : {"106", "107", "108", "649", "650", "651"}) EXPECT_EQ(specials["boosters_used"][id], 1) << id;
    EXPECT_GT(specials["courage_added_by_booster"], 0);
    EXPECT_GT(specials["damage_added_by_booster"], 0);
    EXPECT_GT(specials["damage_shielded"], 0);
    EXPECT_EQ(specials["reinforcement_squads"], 4);
    EXPECT_EQ(specials["support_strikes"], 2);
    EXPECT_GT(specials["heals_by_user"], 0);
    EXPECT_GE(specials["gas_attacks_by_user"], 1);
    EXPECT_GE(specials["masks_by_enemy"], 1) << "the opponent masked against the gas";
    EXPECT_GT(battle["kills_by_user"], 0);
    EXPECT_EQ(first["errors"], 0);
    EXPECT_EQ(first["battles"], second["battles"]);
    EXPECT_EQ(first["state_hash"], second["state_hash"]);
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
}
