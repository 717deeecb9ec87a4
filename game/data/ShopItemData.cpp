/*
 * Fills a shop offer from its configuration record and rebuilds its lookup maps. SetData fills
 * both forms of the three pair lists, while Init recreates the maps from the dictionaries when
 * only those are present.
 */
#include "game/data/ShopItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void ShopItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    // Valid only after ReadHeader has run, because the data pointer is dereferenced here without a
    // check.
    const auto& d = *data;
    name = ItemReader::MarkedText(d, {"C", "n"}, "");
    description = ItemReader::MarkedText(d, {"C", "dsc"}, "");
    spriteName = Utils::GetString(d, {"C", "spn"}, "");
    prefabName = Utils::GetString(d, {"C", "pn"}, "");
    id = Utils::GetString(d, {"C", "id"}, "");
    // A missing discount becomes -1, which differs from the 0 of an object that was never read.
    discount = Utils::GetInt(d, {"C", "disc"}, -1);
    isBestDeal = Utils::GetBool(d, {"C", "ibd"}, false);
    isHotDeal = Utils::GetBool(d, {"C", "ihd"}, false);
    offerTime = Utils::GetFloat(d, {"C", "ot"}, 0.f);
    ItemReader::ReadPairList(d, {"C", "r"}, rewards, &rewardsData);
    ItemReader::ReadPairList(d, {"C", "g"}, gifts, &giftsData);
    ItemReader::ReadPairList(d, {"C", "lri"}, linkedRewardItems, &linkedRewardItemsData);
    // Starting from a fresh CostData keeps amounts of an earlier SetData call from surviving in
    // this one.
    cost = CostData();
    cost.SetData(Utils::GetObject(d, {"C", "c"}));
    analyticsEventName = Utils::GetString(d, {"AN", "aen"}, "");
}

void ShopItemData::Init() {
    ItemReader::RebuildMap(rewards, rewardsData);
    ItemReader::RebuildMap(linkedRewardItems, linkedRewardItemsData);
    ItemReader::RebuildMap(gifts, giftsData);
}

}  // namespace Data
