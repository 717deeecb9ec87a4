#pragma once
// One upgrade level of a booster.
#include "game/data/CostData.h"
#include "game/data/ItemRecord.h"

namespace Data {

class BoosterLevelItemData : public ItemRecord {
public:
    CostData cost;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init() {}

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("cost", cost);
    }
};

}  // namespace Data
