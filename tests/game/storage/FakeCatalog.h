/*
 * Answers the store's catalog questions from small in-memory tables that a test can read or
 * change. Lookups by id go through one shared Find and give an empty optional for an unknown id,
 * while list lookups give an empty list. The unlocked lists are worked out on request by asking
 * UnitRules about the live store, so catalog and store refer to each other and the store pointer
 * must be set before those methods run.
 */
#pragma once
// A small configuration for the player store's tests: three locations, a
// handful of units (one with a hire cost, one locked behind the pillbox
// flag), two trucks, two bosses, the six boosters, three map pages, two deals
// and a seven-day row.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/storage/LocalStore.h"
#include "game/storage/StoreCatalog.h"
#include "game/storage/UnitRules.h"

class FakeCatalog final : public StoreCatalog {
public:
    // Not owned, and dereferenced without a check by GetUnlockedUnits and GetUnlockedTrucks. The
    // fixture sets it just after constructing the store, so neither may be called from the store's
    // constructor.
    const LocalStore* store = nullptr;  // for the lock rule
    // The first number is the starting amount: 100 coins for 148, 5 cash for 272, 20 fuel for 257.
    // The fraction in 300.7 makes truncation visible: 20 x 300 is 6000 seconds, where 20 x 300.7
    // would be 6014.
    std::map<int, Resource> resources{{148, {100, 0, 0.f}}, {272, {5, 0, 0.f}}, {257, {20, 20, 300.7f}}};
    std::vector<int> rankThresholds{0, 100, 300};
    // The third number is the first mission; a new player's wins are one less, so 0, 80 and 160.
    std::vector<Location> locations{{445, 0, 1, "campaign_wins", "location_1"},
                                    {448, 1, 81, "dday_wins", "dday_event"},
                                    {449, 2, 161, "somme_wins", "somme_event"}};
    // The first number names the resource a hire costs. Both -1 and 0 count as no cost: unit 59,
    // with 0, joins the first deck, while 252, priced in 148, does not.
    std::map<int, Unit> units{{56, {-1, false, 0}},   {58, {-1, false, 0}},    {57, {-1, false, 0}},
                              {68, {-1, false, 0}},   {59, {0, false, 0}},     {60, {-1, false, 0}},
                              {252, {148, false, 0}}, {297, {272, false, 10}}, {264, {-1, false, 0}},
                              {141, {-1, false, 0}},  {647, {-1, false, 0}},   {259, {-1, true, 0}},
                              {263, {-1, true, 5}}};
    // The order within a list matters: it decides which units fill the first deck and the order in
    // which GetDeck and the document list them.
    std::map<int, std::vector<int>> markets{{kUnitsList, {56, 58, 57, 68, 59, 60, 252, 297, 264}},
                                            {kAirUnitsList, {141, 647}},
                                            {kTrucksList, {259, 263}},
                                            {kBossesList, {226, 248}},
                                            {kBoostersList, {106, 107, 108, 649, 650, 651}},
                                            {kMapPagesList, {900, 901, 902}},
                                            {kDealsList, {910, 911}},
                                            {kSevenDaysList, {800, 801, 802, 803, 804, 805, 806}}};
    std::map<int, Shop> shops{
        {900, {"1", 0.f}}, {901, {"2", 0.f}}, {902, {"3", 0.f}}, {910, {"deal_a", 3600.f}}, {911, {"deal_b", 3600.f}}};
    // Seconds per reward. 820 and 821 are outside the seven-day list, so they can stand for
    // rewards that store a date and not a row flag.
    std::map<int, int> dailyTimes{{800, 86400}, {801, 86400}, {802, 86400}, {803, 86400}, {804, 86400},
                                  {805, 86400}, {806, 86400}, {820, 86400}, {821, 5400}};
    int env = 0;

    // Searches from the highest threshold down and returns a rank counted from 1. With 150 xp, 300
    // is too high and 100 fits at index 1, so the rank is 2; exactly 300 gives rank 3.
    int GetPlayerRankFromXP(int xp) const override {
        for (int i = int(rankThresholds.size()) - 1; i >= 0; --i)
            if (rankThresholds[size_t(i)] <= xp) return i + 1;
        return int(rankThresholds.size());
    }
    std::optional<Resource> GetResourceItem(int id) const override { return Find(resources, id); }
    std::optional<Location> GetLocationItem(int id) const override {
        for (const auto& l : locations)
            if (l.itemId == id) return l;
        return std::nullopt;
    }
    std::optional<Location> GetLocationItemFromLocationType(int type) const override {
        for (const auto& l : locations)
            if (l.locationType == type) return l;
        return std::nullopt;
    }
    std::optional<Unit> GetSceneItemById(int id) const override { return Find(units, id); }
    std::optional<Shop> GetShopItem(int id) const override { return Find(shops, id); }
    std::optional<int> GetDailyRewardTime(int id) const override { return Find(dailyTimes, id); }
    std::vector<int> GetAllDailyRewardIds() const override {
        std::vector<int> ids;
        // The map is sorted by key, so the ids come out in ascending order.
        for (const auto& [id, t] : dailyTimes) ids.push_back(id);
        return ids;
    }
    std::vector<int> GetMarketItems(int id) const override {
        const auto it = markets.find(id);
        return it == markets.end() ? std::vector<int>{} : it->second;
    }
    std::vector<int> GetMarketMapItems(int id) const override { return GetMarketItems(id); }
    std::vector<int> GetUnlockedUnits() const override {
        std::vector<int> out;
        // Ground units come before air units, whatever their ids.
        for (int list : {kUnitsList, kAirUnitsList})
            for (int id : GetMarketItems(list))
                if (!UnitRules::IsItemLocked(*store, id)) out.push_back(id);
        return out;
    }
    std::vector<int> GetUnlockedTrucks() const override {
        std::vector<int> out;
        for (int id : GetMarketItems(kTrucksList))
            if (!UnitRules::IsItemLocked(*store, id)) out.push_back(id);
        return out;
    }
    int environment() const override { return env; }

private:
    // Returns a copy, so a caller cannot change the tables through the result.
    template <class M>
    static std::optional<typename M::mapped_type> Find(const M& map, int id) {
        const auto it = map.find(id);
        if (it == map.end()) return std::nullopt;
        return it->second;
    }
};
