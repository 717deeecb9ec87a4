#pragma once
// A boss battle: the unit that stands for the boss, its mission, the ranks
// that unlock its levels and its rewards.
#include <string>

#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"
#include "game/data/RenderData.h"

namespace Data {

class BossItemData : public ItemRecord {
public:
    std::string name;
    int linkedUnit = -1;
    int linkedMission = -1;
    OrderedMap<int, int> levelUnlocks;
    CustomDictionary<int, int> levelUnlocksData;
    RenderData renderData;
    OrderedMap<int, int> rewards;
    CustomDictionary<int, int> rewardsData;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init();

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("name", name);
        v("linkedUnit", linkedUnit);
        v("linkedMission", linkedMission);
        v("levelUnlocksData", levelUnlocksData);
        v("renderData", renderData);
        v("rewardsData", rewardsData);
    }
};

}  // namespace Data
