#pragma once
// A named, ordered list of item ids that serves as a catalogue (unit lists,
// trucks, bosses, the seven-day row, shop sets and others).
#include <string>
#include <vector>

#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"

namespace Data {

class MarketItemData : public ItemRecord {
public:
    // Item id to its 0-based position in the list.
    OrderedMap<int, int> items;
    CustomDictionary<int, int> itemsData;
    std::string name;
    std::string thumb;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init();
    // The ids in position order. Entries whose position falls outside the
    // list's size, or repeats one already taken, follow in list order.
    std::vector<int> GetItems() const;

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("itemsData", itemsData);
        v("name", name);
        v("thumb", thumb);
    }
};

}  // namespace Data
