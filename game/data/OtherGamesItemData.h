/*
 * Keeps the reward pairs twice, as a map for lookups and as a twin for visitors. After a visitor
 * has written the twin, Init has to run to bring the map in line.
 */
#pragma once
// A cross-promotion entry.
#include <string>

#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"

namespace Data {

class OtherGamesItemData : public ItemRecord {
public:
    std::string name;
    std::string description;
    std::string googlePlayLink;
    // Comma text of picture names.
    std::string thumb;
    OrderedMap<int, int> linkedRewardItems;
    CustomDictionary<int, int> linkedRewardItemsData;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init();

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("name", name);
        v("description", description);
        v("googlePlayLink", googlePlayLink);
        v("thumb", thumb);
        // The twin is visited in place of the map, which Init can rebuild from it.
        v("linkedRewardItemsData", linkedRewardItemsData);
    }
};

}  // namespace Data
