/*
 * Gives the data tests JSON parsing, fixture reading and a PlayerProgress whose answers come
 * straight from public fields that a test fills in.
 */
#pragma once
// Small helpers shared by the game-data tests.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "game/data/PlayerProgress.h"

namespace datatest {

using Json = nlohmann::ordered_json;

// Throws on malformed text. The ordered type keeps object keys in the order they were written.
inline Json Parse(const char* text) { return Json::parse(text); }

// An unreadable file gives an empty string, so the failure shows where the text is used.
inline std::string Fixture(const std::string& name) {
    auto text = engine::io::ReadText(std::string(TW_FIXTURES_DIR) + "/data/" + name);
    return text ? *text : std::string();
}

// Player progress a test can set.
class FakeProgress : public PlayerProgress {
public:
    int rank = 1;
    std::map<int, int> wins;  // by location type
    std::map<int, int> bossLevels;
    std::map<int, int> itemLevels;
    std::map<int, bool> locked;

    int CurrentRank() const override { return rank; }
    int GetWins(Data::LocationType location) const override {
        auto it = wins.find(static_cast<int>(location));
        return it == wins.end() ? 0 : it->second;
    }
    int GetBossLevel(int bossId) const override {
        auto it = bossLevels.find(bossId);
        // A boss with no entry is at level 1, while items and wins without one count as 0.
        return it == bossLevels.end() ? 1 : it->second;
    }
    int GetItemLevel(int itemId) const override {
        auto it = itemLevels.find(itemId);
        return it == itemLevels.end() ? 0 : it->second;
    }
    bool IsItemLocked(int itemId) const override {
        auto it = locked.find(itemId);
        return it != locked.end() && it->second;
    }
};

}  // namespace datatest
