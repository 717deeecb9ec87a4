/*
 * Answers each progress query by forwarding it to the player store, forming the settings key from
 * the id where bosses and items keep separate levels.
 */
#include "game/storage/StoreProgress.h"

#include "game/storage/LocalStore.h"
#include "game/storage/UnitRules.h"

int StoreProgress::CurrentRank() const { return store_->currentRank(); }
int StoreProgress::GetWins(Data::LocationType location) const { return store_->GetWins(static_cast<int>(location)); }
int StoreProgress::GetBossLevel(int bossId) const {
    // Boss 7 reads "boss_level_7"; with nothing stored a boss counts as level 1, an item as 0.
    return store_->GetDataInt("boss_level_" + std::to_string(bossId), 1);
}
int StoreProgress::GetItemLevel(int itemId) const {
    return store_->GetDataInt("item_level_" + std::to_string(itemId), 0);
}
bool StoreProgress::IsItemLocked(int itemId) const { return UnitRules::IsItemLocked(*store_, itemId); }
