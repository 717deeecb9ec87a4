/*
 * Decides what is locked by comparing stored progress with unlock thresholds. The unit rule takes
 * its record from the catalogue of the store it is given, while the boss queries read the Items
 * singleton, so the two depend on different objects being set up.
 */
#include "game/storage/UnitRules.h"

#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/storage/LocalStore.h"
#include "game/storage/StoreCatalog.h"

bool UnitRules::IsItemLocked(int itemId) {
    return LocalStore::instance ? IsItemLocked(*LocalStore::instance, itemId) : true;
}

bool UnitRules::IsItemLocked(const LocalStore& store, int itemId) {
    const auto unit = store.catalog().GetSceneItemById(itemId);
    if (!unit) return true;
    // With an unlock rank of 3, a vehicle is freed at 3 wins in location 0; at 2 wins the flags
    // below decide.
    const int reached = unit->isVehicle ? store.GetWins(0) : store.currentRank();
    if (reached >= unit->unlockRank) return false;
    switch (itemId) {
        case 297: return !store.isPillboxUnlocked;
        case 348: return !store.isSpyGirlUnlocked;
        case 408: return !store.isCommandoUnlocked;
        case 410: return !store.isMortarInfantryUnlocked;
        default: return true;
    }
}

bool UnitRules::IsBossUnlocked(int bossId) {
    const Items* items = Items::instance;
    if (!items || !LocalStore::instance) return false;
    const Data::BossItemData* boss = items->GetBossItem(bossId);
    const Data::UnitLevelItemData* firstLevel = items->GetBossLevelItem(1);
    if (!boss || !firstLevel) return false;
    // The threshold is keyed by the item id of the level 1 record, not by the number 1.
    const int* rank = boss->levelUnlocks.Find(firstLevel->itemId);
    return rank && LocalStore::instance->currentRank() >= *rank;
}

int UnitRules::GetBossItemFromUnit(int unitId) {
    const Items* items = Items::instance;
    if (!items) return -1;
    const Data::MarketItemData* bosses = items->GetMarketItem(StoreCatalog::kBossesList);
    if (!bosses) return -1;
    for (int id : bosses->GetItems()) {
        const Data::BossItemData* boss = items->GetBossItem(id);
        if (boss && boss->linkedUnit == unitId) return id;
    }
    return -1;
}
