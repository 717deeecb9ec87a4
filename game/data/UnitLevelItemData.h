/*
 * Holds a level's number, price, rewards and unlock rank. Visit carries the already scaled
 * unlockRank and the rewards dictionary, so Init restores just the map and must not scale the rank
 * again.
 */
#pragma once
// One upgrade level of the units (or of the bosses).
#include "game/data/CostData.h"
#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"

namespace Data {

class UnitLevelItemData : public ItemRecord {
public:
    int level = 0;
    CostData cost;
    OrderedMap<int, int> rewards;
    CustomDictionary<int, int> rewardsData;
    int unlockRank = 0;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init();

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("level", level);
        v("cost", cost);
        v("rewardsData", rewardsData);
        v("unlockRank", unlockRank);
    }
};

}  // namespace Data
