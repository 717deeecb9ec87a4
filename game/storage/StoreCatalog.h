#pragma once
// What the player store reads from the configuration: a narrow view of the
// configuration store, so the player store does not depend on how records are
// held and a test can supply a small table of its own.
//
// Market lists are given as ids: "position order" is the list's position
// order, "map order" the order of its id map (the same for well-formed data).
#include <optional>
#include <string>
#include <vector>

class StoreCatalog {
public:
    struct Resource {
        int initialCount = 0;
        int max = 0;
        float productionTime = 0.f;  // seconds per produced unit
    };
    struct Location {
        int itemId = 0;
        int locationType = 0;
        int startMisison = 0;
        std::string storeField;  // settings key of the location's campaign wins
        std::string eventName;
    };
    struct Unit {
        int hireCostType = -1;  // resource of the hire cost; -1 when there is none
        bool isVehicle = false;
        int unlockRank = 0;
    };
    struct Shop {
        std::string id;  // the offer's text id
        float offerTime = 0.f;
    };

    // Market list ids the store walks.
    static constexpr int kUnitsList = 159;
    static constexpr int kAirUnitsList = 645;
    static constexpr int kTrucksList = 260;
    static constexpr int kBossesList = 223;
    static constexpr int kBoostersList = 451;
    static constexpr int kMapPagesList = 350;
    static constexpr int kDealsList = 308;
    static constexpr int kSevenDaysList = 544;

    virtual ~StoreCatalog() = default;

    virtual int GetPlayerRankFromXP(int xp) const = 0;
    virtual std::optional<Resource> GetResourceItem(int id) const = 0;
    virtual std::optional<Location> GetLocationItem(int locationId) const = 0;
    virtual std::optional<Location> GetLocationItemFromLocationType(int locationType) const = 0;
    virtual std::optional<Unit> GetSceneItemById(int id) const = 0;
    virtual std::optional<Shop> GetShopItem(int id) const = 0;
    // nullopt when there is no daily-reward record of that id.
    virtual std::optional<int> GetDailyRewardTime(int id) const = 0;
    // Every daily-reward record's id, in list order.
    virtual std::vector<int> GetAllDailyRewardIds() const = 0;

    virtual std::vector<int> GetMarketItems(int marketId) const = 0;     // position order
    virtual std::vector<int> GetMarketMapItems(int marketId) const = 0;  // map order

    // Ids of lists 159 then 645 (and of list 260) that the lock rule does not lock.
    virtual std::vector<int> GetUnlockedUnits() const = 0;
    virtual std::vector<int> GetUnlockedTrucks() const = 0;

    virtual int troopsSlots() const { return 6; }
    // Build switches: the environment (0 production, 1 development, 2 staging)
    // and the length in seconds of a daily-reward day outside production.
    virtual int environment() const { return 0; }
    virtual int secondsRegardingDayForTest() const { return 20; }

    // The seven-day row: list 544 in position order.
    std::vector<int> GetSevenDaysRewards() const { return GetMarketItems(kSevenDaysList); }
};
