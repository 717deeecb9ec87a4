/*
 * Describes a shop offer with its texts, price, deal flags and three lists of int pairs. SetData
 * fills everything from a record; a visitor sees the pair lists only as dictionaries, so Init has
 * to follow a visit that loads them.
 */
#pragma once
// One shop offer.
#include <string>

#include "game/data/CostData.h"
#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"

namespace Data {

class ShopItemData : public ItemRecord {
public:
    std::string name;
    std::string description;
    std::string spriteName;
    std::string prefabName;
    std::string id;
    int discount = 0;
    bool isBestDeal = false;
    bool isHotDeal = false;
    float offerTime = 0.f;
    // Derived from rewardsData by Init; gifts and linkedRewardItems are tied to their dictionaries
    // in the same way. Edit both halves together, since a later Init rebuilds the map from the
    // dictionary.
    OrderedMap<int, int> rewards;
    CustomDictionary<int, int> rewardsData;
    OrderedMap<int, int> gifts;
    CustomDictionary<int, int> giftsData;
    OrderedMap<int, int> linkedRewardItems;
    CustomDictionary<int, int> linkedRewardItemsData;
    CostData cost;
    std::string analyticsEventName;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init();

    // Passes references, so a visitor may write as well as read. The three maps are left out on
    // purpose of the list and return through Init.
    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("name", name);
        v("description", description);
        v("spriteName", spriteName);
        v("prefabName", prefabName);
        v("id", id);
        v("discount", discount);
        v("isBestDeal", isBestDeal);
        v("isHotDeal", isHotDeal);
        v("offerTime", offerTime);
        v("rewardsData", rewardsData);
        v("giftsData", giftsData);
        v("linkedRewardItemsData", linkedRewardItemsData);
        v("cost", cost);
        v("analyticsEventName", analyticsEventName);
    }
};

}  // namespace Data
