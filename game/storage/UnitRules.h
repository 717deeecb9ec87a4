#pragma once
// The lock rules of units and bosses over the player store, and the boss a
// unit stands for.
class LocalStore;

class UnitRules {
public:
    // Locked unless the player's rank (for a vehicle: wins in the first
    // location) reaches the unit's unlock rank, or a bought unlock flag frees
    // it. An id without a unit record is locked; so is every unit without a
    // player store.
    static bool IsItemLocked(int itemId);
    static bool IsItemLocked(const LocalStore& store, int itemId);
    // The player's rank reaches the boss's unlock amount for the first boss
    // level; false when the boss, that level or its entry is missing.
    static bool IsBossUnlocked(int bossId);
    // The first boss of the boss list whose linked unit is unitId; -1 when none.
    static int GetBossItemFromUnit(int unitId);
};
