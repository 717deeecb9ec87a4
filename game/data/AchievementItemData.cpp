/*
 * Fills an achievement from its configuration entry and rebuilds its reward map. ReadHeader comes
 * first because the later reads go through data.
 */
#include "game/data/AchievementItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void AchievementItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    name = ItemReader::MarkedText(*data, {"C", "n"}, "");
    ItemReader::ReadPairList(*data, {"C", "lri"}, linkedRewardItems, &linkedRewardItemsData);
}

void AchievementItemData::Init() { ItemReader::RebuildMap(linkedRewardItems, linkedRewardItemsData); }

}  // namespace Data
