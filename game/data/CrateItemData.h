#pragma once
// A crate: guaranteed and random contents, and the draw that opens it.
#include <string>
#include <vector>

#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"

namespace engine {
class Random;
}

namespace Data {

class CrateItemData : public ItemRecord {
public:
    // The guaranteed key 108 stands for that many distinct boosters.
    OrderedMap<int, int> guaranteed;
    CustomDictionary<int, int> guaranteedData;
    int numberOfRandomItems = 2;
    OrderedMap<int, int> randomItems;
    CustomDictionary<int, int> randomItemsData;
    std::string spriteName;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init();

    // The contents of one opening, drawn on the simulation stream (or the
    // given one). At most as many random contents as there are random ids.
    OrderedMap<int, int> GenerateRewards() const;
    OrderedMap<int, int> GenerateRewards(engine::Random& random) const;
    // The first booster id in ascending value that is not excluded; -1 when none.
    static int GetBoosterPack(const std::vector<int>& excluded);

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("guaranteedData", guaranteedData);
        v("numberOfRandomItems", numberOfRandomItems);
        v("randomItemsData", randomItemsData);
        v("spriteName", spriteName);
    }
};

}  // namespace Data
