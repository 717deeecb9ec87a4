/*
 * A flat record of projectile settings, filled by SetData and walked by Visit, with no work left
 * for Init.
 */
#pragma once
// A projectile that a unit fires.
#include <string>

#include "game/data/ItemRecord.h"

namespace Data {

class ProjectileItemData : public ItemRecord {
public:
    std::string prefabName;
    float height = 0.f;
    float speed = 0.f;
    float entryTime = 0.f;
    // This is the value before loading only; SetData turns it to true when the key is missing.
    bool alignWithDirection = false;
    std::string attackSound;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init() {}

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("prefabName", prefabName);
        v("height", height);
        v("speed", speed);
        v("entryTime", entryTime);
        v("alignWithDirection", alignWithDirection);
        v("attackSound", attackSound);
    }
};

}  // namespace Data
