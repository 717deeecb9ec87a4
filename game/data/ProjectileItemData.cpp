/*
 * Copies a projectile's settings from JSON into typed fields, after the header has been read.
 */
#include "game/data/ProjectileItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void ProjectileItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    prefabName = Utils::GetString(d, {"C", "pn"}, "");
    height = Utils::GetFloat(d, {"C", "hgt"}, 0.f);
    speed = Utils::GetFloat(d, {"C", "s"}, 0.f);
    entryTime = Utils::GetFloat(d, {"C", "et"}, 0.f);
    // A missing key gives true, although the member starts as false, so a loaded record and a
    // default one can differ here.
    alignWithDirection = Utils::GetBool(d, {"C", "awd"}, true);
    attackSound = Utils::GetString(d, {"C", "as"}, "");
}

}  // namespace Data
