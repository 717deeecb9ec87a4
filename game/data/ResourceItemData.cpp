/*
 * Loads a resource's texts, start count, limit and production values from JSON.
 */
#include "game/data/ResourceItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void ResourceItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    name = ItemReader::MarkedText(d, {"C", "n"}, "");
    // The sprite name goes through MarkedText like the display name, not through GetString as the
    // picture names of other records do.
    spriteName = ItemReader::MarkedText(d, {"C", "spn"}, "");
    initialCount = Utils::GetInt(d, {"C", "inc"}, 0);
    max = Utils::GetInt(d, {"C", "mx"}, 0);
    productionRate = Utils::GetInt(d, {"C", "pr"}, 0);
    productionTime = Utils::GetFloat(d, {"C", "pdt"}, 0.f);
}

}  // namespace Data
