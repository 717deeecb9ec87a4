/*
 * Reads a rank's required experience; a missing key gives 999999, not the member's initial 0, so
 * such a rank is not reached at once.
 */
#include "game/data/PlayerLevelItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void PlayerLevelItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    requiredXP = Utils::GetInt(*data, {"C", "rxp"}, 999999);
}

}  // namespace Data
