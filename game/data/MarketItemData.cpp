/*
 * Reads a catalogue record from JSON, keeping its id and position pairs in items and itemsData,
 * and turns items into a plain id list on request.
 */
#include "game/data/MarketItemData.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void MarketItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    ItemReader::ReadPairList(*data, {"C", "il"}, items, &itemsData);
    name = ItemReader::MarkedText(*data, {"C", "n"}, "");
    thumb = Utils::GetString(*data, {"C", "th"}, "");
}

void MarketItemData::Init() { ItemReader::RebuildMap(items, itemsData); }

std::vector<int> MarketItemData::GetItems() const {
    const std::size_t n = items.size();
    std::vector<std::optional<int>> slots(n);
    std::vector<int> misplaced;
    for (const auto& [id, position] : items) {
        // The sign test comes first because the cast would turn -1 into a huge index. Ids 7, 8, 9
        // at positions 0, 2, 2 fill slots 0 and 2, and 9 goes last.
        if (position >= 0 && static_cast<std::size_t>(position) < n && !slots[static_cast<std::size_t>(position)])
            slots[static_cast<std::size_t>(position)] = id;
        else misplaced.push_back(id);
    }
    std::vector<int> result;
    result.reserve(n);
    for (const auto& slot : slots)
        if (slot) result.push_back(*slot);
    result.insert(result.end(), misplaced.begin(), misplaced.end());
    return result;
}

}  // namespace Data
