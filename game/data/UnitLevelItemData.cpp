/*
 * Fills one unit-level record from its JSON item: the level is read out of the item's name, while
 * cost, rewards and required rank come from the "C" section.
 */
#include "game/data/UnitLevelItemData.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/BuildConfig.h"
#include "game/data/ItemReader.h"

namespace Data {

void UnitLevelItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    // LEVEL_3 stands for level 3.
    const std::string itemName = Utils::GetString(itemData, {"name"}, "");
    const auto first = itemName.find('_');
    if (first == std::string::npos) {
        engine::Log::Error("A level item whose name has no \"_\": \"" + itemName + "\"");
        level = 0;
    } else {
        const auto second = itemName.find('_', first + 1);
        // The number ends at a second underscore if there is one, so LEVEL_3_X also gives 3; text
        // that is no integer is logged and gives 0.
        level = Utils::ParseStringToInt(
            itemName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    }
    cost = CostData();
    cost.SetData(Utils::GetObject(d, {"C", "c"}));
    ItemReader::ReadPairList(d, {"C", "r"}, rewards, &rewardsData, {155});
    const float rank = static_cast<float>(Utils::GetInt(d, {"C", "ur"}, 1));
    const float needed = rank * BuildConfig::unitLevelUpgradeMultiplier;
    // Rounds up, so a product of 2.1 asks for rank 3.
    unlockRank = static_cast<int>(std::ceil(needed));
}

void UnitLevelItemData::Init() { ItemReader::RebuildMap(rewards, rewardsData); }

}  // namespace Data
