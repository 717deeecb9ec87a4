/*
 * Reads a booster level's header and cost; assigning a new CostData first keeps nothing of an
 * earlier load.
 */
#include "game/data/BoosterLevelItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void BoosterLevelItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    cost = CostData();
    cost.SetData(Utils::GetObject(*data, {"C", "c"}));
}

}  // namespace Data
