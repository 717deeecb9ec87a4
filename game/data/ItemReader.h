#pragma once
// Helpers shared by the records' SetData: item id and data, marked texts, id
// key objects and pair lists with their twins.
#include <initializer_list>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"
#include "game/data/Utils.h"

namespace Data {

class ItemReader {
public:
    using Json = nlohmann::ordered_json;
    using IntMap = OrderedMap<int, int>;
    using IntTwin = CustomDictionary<int, int>;

    // itemId from "id", data from "data" (an empty object when missing).
    static void ReadHeader(ItemRecord& record, const Json& item);
    // A text with every "%" replaced by a space.
    static std::string MarkedText(const Json& data, Utils::JsonPath path, const std::string& def);
    static std::string ReplacePercent(std::string text);
    // The first key of an id key object parsed as an id; def when the object
    // is missing or empty.
    static int FirstKeyId(const Json& data, Utils::JsonPath path, int def);
    // Fills map and twin afresh from the pair list at path; amounts of the ids
    // in `scaled` go through reward scaling. A repeated key throws ConfigError.
    static void ReadPairList(const Json& data, Utils::JsonPath path, IntMap& map, IntTwin* twin,
                             std::initializer_list<int> scaled = {});
    // A new map filled from the twin's pairs in list order.
    static void RebuildMap(IntMap& map, const IntTwin& twin);
    // The item's name for error messages.
    static std::string Describe(const ItemRecord& record);
};

}  // namespace Data
