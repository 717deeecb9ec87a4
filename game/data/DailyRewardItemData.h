#pragma once
// A daily or seven-day reward.
#include <string>
#include <vector>

#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"

namespace Data {

class DailyRewardItemData : public ItemRecord {
public:
    std::string name;
    // Seconds to wait; a day of 86400 s lasts 20 s outside production.
    int time = 0;
    // The configured seconds as the current environment counts them.
    static int EnvironmentTime(int seconds);
    OrderedMap<int, int> rewards;
    CustomDictionary<int, int> rewardsData;
    OrderedMap<int, int> gifts;
    CustomDictionary<int, int> giftsData;
    std::vector<int> linkedRewards;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init();
    // The asset holds production seconds (it is built in production); a record
    // restored from it takes the running environment's rule here.
    void OnRestored() { time = EnvironmentTime(time); }

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("name", name);
        v("time", time);
        v("rewardsData", rewardsData);
        v("giftsData", giftsData);
        v("linkedRewards", linkedRewards);
    }
};

}  // namespace Data
