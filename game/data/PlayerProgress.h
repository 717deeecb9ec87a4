#pragma once
// What the derived configuration queries need from the player's progress. The
// player store implements it; without one the queries see a new player.
#include "game/data/Data.h"

class PlayerProgress {
public:
    virtual ~PlayerProgress() = default;
    virtual int CurrentRank() const = 0;
    // Wins in a location, which is the number of the last campaign mission won there.
    virtual int GetWins(Data::LocationType location) const = 0;
    // 1 when the boss has no stored level.
    virtual int GetBossLevel(int bossId) const = 0;
    // 0 when the unit has no stored level.
    virtual int GetItemLevel(int itemId) const = 0;
    // The lock rule of a unit (rank, vehicle wins, unlock flags).
    virtual bool IsItemLocked(int itemId) const = 0;
};
