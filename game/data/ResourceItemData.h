/*
 * A flat record of a resource's limits and production values. SceneItemData looks such records up
 * by id and adds them to its own list of gained resources.
 */
#pragma once
// A currency or produced resource: coins, courage, rage, experience, fuel, cash.
#include <string>

#include "game/data/ItemRecord.h"

namespace Data {

class ResourceItemData : public ItemRecord {
public:
    std::string name;
    std::string spriteName;
    // Zero is both the initial value and SetData's fallback for the four numbers from here on.
    int initialCount = 0;
    int max = 0;
    int productionRate = 0;
    float productionTime = 0.f;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init() {}

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("name", name);
        v("spriteName", spriteName);
        v("initialCount", initialCount);
        v("max", max);
        v("productionRate", productionRate);
        v("productionTime", productionTime);
    }
};

}  // namespace Data
