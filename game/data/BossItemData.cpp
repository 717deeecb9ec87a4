/*
 * Fills a boss from its configuration entry and rebuilds its two maps after a restore.
 * UtilsCommon::IsBossUnlocked searches levelUnlocks, so a restored boss counts as locked until
 * Init has run. Links that are not found become -1.
 */
#include "game/data/BossItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void BossItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    name = ItemReader::MarkedText(d, {"C", "n"}, "");
    linkedUnit = ItemReader::FirstKeyId(d, {"C", "lu"}, -1);
    linkedMission = ItemReader::FirstKeyId(d, {"C", "lm"}, -1);
    ItemReader::ReadPairList(d, {"C", "lvlu"}, levelUnlocks, &levelUnlocksData);
    renderData = RenderData();
    renderData.SetData(Utils::GetObject(d, {"R"}));
    ItemReader::ReadPairList(d, {"C", "r"}, rewards, &rewardsData);
}

void BossItemData::Init() {
    ItemReader::RebuildMap(rewards, rewardsData);
    ItemReader::RebuildMap(levelUnlocks, levelUnlocksData);
}

}  // namespace Data
