#include "game/storage/ItemsStoreCatalog.h"

#include "game/data/BuildConfig.h"
#include "game/data/Items.h"

namespace {

StoreCatalog::Location ToLocation(const Data::LocationItemData& record) {
    return {record.itemId, static_cast<int>(record.locationType), record.startMisison, record.storeField,
            record.eventName};
}

}  // namespace

int ItemsStoreCatalog::GetPlayerRankFromXP(int xp) const { return items_->GetPlayerRankFromXP(xp); }

std::optional<StoreCatalog::Resource> ItemsStoreCatalog::GetResourceItem(int id) const {
    const Data::ResourceItemData* record = items_->GetResourceItem(id);
    if (!record) return std::nullopt;
    return Resource{record->initialCount, record->max, record->productionTime};
}

std::optional<StoreCatalog::Location> ItemsStoreCatalog::GetLocationItem(int locationId) const {
    const Data::LocationItemData* record = items_->GetLocationItem(locationId);
    if (!record) return std::nullopt;
    return ToLocation(*record);
}

std::optional<StoreCatalog::Location> ItemsStoreCatalog::GetLocationItemFromLocationType(int locationType) const {
    const Data::LocationItemData* record =
        items_->GetLocationItemFromLocationType(static_cast<Data::LocationType>(locationType));
    if (!record) return std::nullopt;
    return ToLocation(*record);
}

std::optional<StoreCatalog::Unit> ItemsStoreCatalog::GetSceneItemById(int id) const {
    const Data::SceneItemData* record = items_->GetSceneItemById(id);
    if (!record) return std::nullopt;
    return Unit{record->hireCost.costType, record->isVehicle, record->unlockRank};
}

std::optional<StoreCatalog::Shop> ItemsStoreCatalog::GetShopItem(int id) const {
    const Data::ShopItemData* record = items_->GetShopItem(id);
    if (!record) return std::nullopt;
    return Shop{record->id, record->offerTime};
}

std::optional<int> ItemsStoreCatalog::GetDailyRewardTime(int id) const {
    const Data::DailyRewardItemData* record = items_->GetDailyRewardItem(id);
    if (!record) return std::nullopt;
    return record->time;
}

std::vector<int> ItemsStoreCatalog::GetAllDailyRewardIds() const {
    std::vector<int> ids;
    for (const Data::DailyRewardItemData& record : items_->GetAllDailyRewards()) ids.push_back(record.itemId);
    return ids;
}

std::vector<int> ItemsStoreCatalog::GetMarketItems(int marketId) const {
    const Data::MarketItemData* market = items_->GetMarketItem(marketId);
    return market ? market->GetItems() : std::vector<int>{};
}

std::vector<int> ItemsStoreCatalog::GetMarketMapItems(int marketId) const {
    std::vector<int> ids;
    if (const Data::MarketItemData* market = items_->GetMarketItem(marketId))
        for (const auto& entry : market->items) ids.push_back(entry.first);
    return ids;
}

std::vector<int> ItemsStoreCatalog::GetUnlockedUnits() const { return items_->GetUnlockedUnits(); }
std::vector<int> ItemsStoreCatalog::GetUnlockedTrucks() const { return items_->GetUnlockedTrucks(); }
int ItemsStoreCatalog::troopsSlots() const { return items_->troopsSlots; }
int ItemsStoreCatalog::environment() const { return static_cast<int>(BuildConfig::env); }
int ItemsStoreCatalog::secondsRegardingDayForTest() const { return BuildConfig::secondsRegardingDayForTest; }
