/*
 * Keeps a copy of a raw item's JSON and its name, refusing an item whose name is missing or no
 * text.
 */
#include "game/data/ItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ConfigError.h"

namespace Data {

void ItemData::SetData(const nlohmann::ordered_json& item) {
    data = std::make_shared<const nlohmann::ordered_json>(item);
    auto it = item.find("name");
    if (it == item.end() || !it->is_string()) throw ConfigError("an item without a \"name\" text");
    name = it->get<std::string>();
}

}  // namespace Data
