#pragma once
// The player store's view of the configuration store (`Items`).
#include "game/storage/StoreCatalog.h"

class Items;

class ItemsStoreCatalog final : public StoreCatalog {
public:
    // `items` must outlive the catalog.
    explicit ItemsStoreCatalog(const Items& items) : items_(&items) {}

    int GetPlayerRankFromXP(int xp) const override;
    std::optional<Resource> GetResourceItem(int id) const override;
    std::optional<Location> GetLocationItem(int locationId) const override;
    std::optional<Location> GetLocationItemFromLocationType(int locationType) const override;
    std::optional<Unit> GetSceneItemById(int id) const override;
    std::optional<Shop> GetShopItem(int id) const override;
    std::optional<int> GetDailyRewardTime(int id) const override;
    std::vector<int> GetAllDailyRewardIds() const override;
    std::vector<int> GetMarketItems(int marketId) const override;
    std::vector<int> GetMarketMapItems(int marketId) const override;
    std::vector<int> GetUnlockedUnits() const override;
    std::vector<int> GetUnlockedTrucks() const override;
    int troopsSlots() const override;
    int environment() const override;
    int secondsRegardingDayForTest() const override;

private:
    const Items* items_;
};
