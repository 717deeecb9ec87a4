#pragma once
// The player's progress as the configuration store's derived queries read it
// (rank, wins, levels, the lock rule), over the player store.
#include "game/data/PlayerProgress.h"

class LocalStore;

class StoreProgress final : public PlayerProgress {
public:
    explicit StoreProgress(const LocalStore& store) : store_(&store) {}

    int CurrentRank() const override;
    int GetWins(Data::LocationType location) const override;
    // Read without storing the default level.
    int GetBossLevel(int bossId) const override;
    int GetItemLevel(int itemId) const override;
    bool IsItemLocked(int itemId) const override;

private:
    const LocalStore* store_;
};
