#pragma once
// One player rank and the experience it needs.
#include "game/data/ItemRecord.h"

namespace Data {

class PlayerLevelItemData : public ItemRecord {
public:
    int requiredXP = 0;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init() {}

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("requiredXP", requiredXP);
    }
};

}  // namespace Data
