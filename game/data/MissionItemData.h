#pragma once
// One battle: difficulty, the opponent's waiting times, its stage, the units
// stationed in the enemy trenches, the trenches to hold, rewards and gifts.
#include <optional>
#include <string>
#include <vector>

#include "game/data/CustomDictionary.h"
#include "game/data/Data.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"

namespace Data {

class MissionItemData : public ItemRecord {
public:
    // One enemy trench slot.
    class TrenchUnitsData {
    public:
        int stationaryCount = 0;
        // Unit ids and their amounts, index for index; unset when the slot has
        // no unit list.
        std::optional<std::vector<int>> units;
        std::optional<std::vector<int>> counts;

        // data is the slot's pair list, or null.
        void SetData(int stationaryCount, const nlohmann::ordered_json* data);

        template <class V>
        void Visit(V& v) {
            v("stationaryCount", stationaryCount);
            v("units", units);
            v("counts", counts);
        }
    };

    static constexpr int kTrenchSlots = 5;
    static constexpr int kHoldingTrenches = 10;

    std::string name;
    Difficulty difficulty = Difficulty::EASY;
    float waitTimeMin = 0.f;
    float waitTimeMax = 0.f;
    int maximumWavesCount = 0;
    std::string prefabName;
    // Always five entries after SetData; an unset entry is an empty slot.
    std::vector<std::optional<TrenchUnitsData>> trenchUnitsDataList;
    // Ten entries (seconds to hold trench 1 to 10), or empty when the mission
    // holds no trench.
    std::vector<int> holdingTrenches;
    OrderedMap<int, int> rewards;
    CustomDictionary<int, int> rewardsData;
    OrderedMap<int, int> subRewards;
    CustomDictionary<int, int> subRewardsData;
    OrderedMap<int, int> gifts;
    CustomDictionary<int, int> giftsData;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init();

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("name", name);
        v("difficulty", difficulty);
        v("waitTimeMin", waitTimeMin);
        v("waitTimeMax", waitTimeMax);
        v("maximumWavesCount", maximumWavesCount);
        v("prefabName", prefabName);
        v("trenchUnitsDataList", trenchUnitsDataList);
        v("holdingTrenches", holdingTrenches);
        v("rewardsData", rewardsData);
        v("subRewardsData", subRewardsData);
        v("giftsData", giftsData);
    }
};

}  // namespace Data
