/*
 * Holds the values that SetData reads for a location and hands them to a visitor; Init is empty
 * because nothing is derived from them.
 */
#pragma once
// One of the three campaign locations: its mission range and unlock terms.
#include <string>

#include "game/data/CostData.h"
#include "game/data/Data.h"
#include "game/data/ItemRecord.h"

namespace Data {

class LocationItemData : public ItemRecord {
public:
    std::string name;
    std::string thumb;
    // -1 means that no mission number is set; SetData falls back to the same value.
    int startMisison = -1;
    int endMission = -1;
    std::string eventName;
    std::string storeField;
    int unlockRank = 0;
    CostData cost;
    LocationType locationType = LocationType::LOCATION_1;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init() {}

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("name", name);
        v("thumb", thumb);
        v("startMisison", startMisison);
        v("endMission", endMission);
        v("eventName", eventName);
        v("storeField", storeField);
        v("unlockRank", unlockRank);
        // The cost is passed as one CostData object, so a visitor must accept that type and the
        // enum as well as plain values.
        v("cost", cost);
        v("locationType", locationType);
    }
};

}  // namespace Data
