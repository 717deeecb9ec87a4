/*
 * Keeps the rewards twice: as a map for look-ups and as a list of pairs, the only one of the two
 * that Visit stores. After a restore, Init refills the map from the pairs.
 */
#pragma once
// An achievement (loaded; nothing reads it further yet).
#include <string>

#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"

namespace Data {

class AchievementItemData : public ItemRecord {
public:
    std::string name;
    OrderedMap<int, int> linkedRewardItems;
    CustomDictionary<int, int> linkedRewardItemsData;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init();

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("name", name);
        v("linkedRewardItemsData", linkedRewardItemsData);
    }
};

}  // namespace Data
