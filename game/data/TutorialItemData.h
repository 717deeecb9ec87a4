/*
 * Ties a mission number to an event name for one tutorial. It has no derived maps, so Init is
 * empty and a visited object is complete at once.
 */
#pragma once
// Which campaign mission plays a scripted tutorial.
#include <string>

#include "game/data/ItemRecord.h"

namespace Data {

class TutorialItemData : public ItemRecord {
public:
    int targettedMission = 0;
    std::string eventName;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init() {}

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("targettedMission", targettedMission);
        v("eventName", eventName);
    }
};

}  // namespace Data
