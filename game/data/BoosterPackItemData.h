/*
 * Visit ties each stored field to its key for both saving and loading, so renaming a key makes
 * existing assets unreadable. There are no run-time maps here, which is why Init is empty.
 */
#pragma once
// A battle booster.
#include <string>

#include "game/data/CostData.h"
#include "game/data/ItemRecord.h"

namespace Data {

class BoosterPackItemData : public ItemRecord {
public:
    std::string name;
    std::string description;
    CostData cost;
    int unlockRank = 0;
    std::string spriteName;
    float prepareTime = 0.f;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init() {}

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("name", name);
        v("description", description);
        v("cost", cost);
        v("unlockRank", unlockRank);
        v("spriteName", spriteName);
        v("prepareTime", prepareTime);
    }
};

}  // namespace Data
