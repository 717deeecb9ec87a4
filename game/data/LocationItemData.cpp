/*
 * Reads a campaign location from JSON: the header, then texts, mission range and unlock terms, and
 * last the location type, chosen by comparing a text code.
 */
#include "game/data/LocationItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void LocationItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    name = ItemReader::MarkedText(d, {"C", "n"}, "");
    thumb = Utils::GetString(d, {"C", "th"}, "");
    startMisison = Utils::GetInt(d, {"C", "sm"}, -1);
    endMission = Utils::GetInt(d, {"C", "em"}, -1);
    eventName = Utils::GetString(d, {"C", "evtn"}, "");
    storeField = Utils::GetString(d, {"C", "sf"}, "");
    unlockRank = Utils::GetInt(d, {"C", "ur"}, 0);
    // A fresh CostData is assigned before loading, so a second SetData call does not start from
    // the earlier cost.
    cost = CostData();
    cost.SetData(Utils::GetObject(d, {"C", "c"}));
    const std::string lt = Utils::GetString(d, {"C", "lt"}, "");
    // A missing or unknown code leaves LOCATION_1. The codes differ from the enum names: "COLDWAR"
    // selects DDAY and "INTENSE_WW" selects SOMME.
    locationType = LocationType::LOCATION_1;
    if (lt == "LOCATION_1") locationType = LocationType::LOCATION_1;
    else if (lt == "COLDWAR") locationType = LocationType::DDAY;
    else if (lt == "INTENSE_WW") locationType = LocationType::SOMME;
}

}  // namespace Data
