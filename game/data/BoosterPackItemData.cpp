/*
 * Fills a booster from its configuration entry, header first because the other reads use data.
 */
#include "game/data/BoosterPackItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void BoosterPackItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    name = ItemReader::MarkedText(d, {"C", "n"}, "");
    description = ItemReader::MarkedText(d, {"C", "dsc"}, "");
    cost = CostData();
    cost.SetData(Utils::GetObject(d, {"C", "c"}));
    // The fallback is 99999, not the member's initial 0, so an entry without a rank is not
    // unlocked from the start.
    unlockRank = Utils::GetInt(d, {"C", "ur"}, 99999);
    spriteName = ItemReader::MarkedText(d, {"C", "spn"}, "");
    prepareTime = Utils::GetFloat(d, {"C", "pt"}, 0.f);
}

}  // namespace Data
