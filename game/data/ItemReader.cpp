/*
 * Turns the raw JSON of one configuration item into the shapes that records keep: an id with its
 * own copy of the item's data, plain texts, ids and ordered int maps. The functions share no state
 * and work only on their arguments. A malformed pair list ends in a ConfigError, whereas absent
 * values give a default or an empty result.
 */
#include "game/data/ItemReader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/data/BuildConfig.h"
#include "game/data/ConfigError.h"

namespace Data {

void ItemReader::ReadHeader(ItemRecord& record, const Json& item) {
    record.itemId = Utils::GetInt(item, {"id"}, 0);
    const Json* data = Utils::GetObject(item, {"data"});
    record.data = std::make_shared<const Json>(data ? *data : Json::object());
}

std::string ItemReader::ReplacePercent(std::string text) {
    std::replace(text.begin(), text.end(), '%', ' ');
    return text;
}

std::string ItemReader::MarkedText(const Json& data, Utils::JsonPath path, const std::string& def) {
    return ReplacePercent(Utils::GetString(data, path, def));
}

// Only the first key counts, in document order, since ordered_json keeps insertion order: {"12":
// 1, "3": 1} gives 12.
int ItemReader::FirstKeyId(const Json& data, Utils::JsonPath path, int def) {
    const Json* obj = Utils::GetObject(data, path);
    if (!obj || !obj->is_object() || obj->empty()) return def;
    return Utils::ParseStringToInt(obj->begin().key());
}

void ItemReader::ReadPairList(const Json& data, Utils::JsonPath path, IntMap& map, IntTwin* twin,
                              std::initializer_list<int> scaled) {
    // Both containers are emptied before the path is looked up, so a missing list leaves them
    // empty instead of holding earlier pairs.
    map = IntMap();
    if (twin) *twin = IntTwin();
    const Json* list = Utils::GetObject(data, path);
    if (!list) return;
    if (!list->is_array()) throw ConfigError("a pair list is not an array");
    for (const Json& element : *list) {
        if (!element.is_object() || element.empty()) throw ConfigError("a pair-list element is not a one-key object");
        const auto first = element.begin();
        int key = 0;
        if (!Utils::TryParseInt(first.key(), key))
            throw ConfigError("the pair-list key \"" + first.key() + "\" is not an item id");
        if (!first.value().is_number())
            throw ConfigError("the amount of " + std::to_string(key) + " in a pair list is not a number");
        int amount = Utils::ToInt(first.value(), 0);
        // Scaling comes before either container is filled, so map and twin hold the same amount.
        if (std::find(scaled.begin(), scaled.end(), key) != scaled.end()) amount = BuildConfig::ScaleReward(amount);
        if (!map.Add(key, amount)) throw ConfigError("the key " + std::to_string(key) + " is repeated in a pair list");
        if (twin) twin->Add(key, amount);
    }
}

void ItemReader::RebuildMap(IntMap& map, const IntTwin& twin) {
    map = IntMap();
    for (const auto& pair : twin.dictionary) map.Add(pair.key, pair.value);
}

std::string ItemReader::Describe(const ItemRecord& record) { return "item " + std::to_string(record.itemId); }

}  // namespace Data
