/*
 * Reads a tutorial record's mission number and event name, with 0 and an empty text when they are
 * missing. ReadHeader comes first because data is dereferenced right after it.
 */
#include "game/data/TutorialItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void TutorialItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    targettedMission = Utils::GetInt(*data, {"C", "tm"}, 0);
    eventName = Utils::GetString(*data, {"C", "evtn"}, "");
}

}  // namespace Data
