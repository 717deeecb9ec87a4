/*
 * Loads a promotion entry from JSON, its texts first and then its reward pairs. The pairs go into
 * a map and its stored twin, and Init rebuilds the map from that twin.
 */
#include "game/data/OtherGamesItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void OtherGamesItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    name = ItemReader::MarkedText(d, {"C", "n"}, "");
    description = ItemReader::MarkedText(d, {"C", "dsc"}, "");
    googlePlayLink = Utils::GetString(d, {"C", "gpl"}, "");
    thumb = Utils::GetString(d, {"C", "th"}, "");
    ItemReader::ReadPairList(d, {"C", "lri"}, linkedRewardItems, &linkedRewardItemsData);
}

void OtherGamesItemData::Init() { ItemReader::RebuildMap(linkedRewardItems, linkedRewardItemsData); }

}  // namespace Data
