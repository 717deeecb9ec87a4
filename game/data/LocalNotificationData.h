/*
 * A plain record that SetData fills and Visit walks; Init is empty because no field is derived
 * from another after loading.
 */
#pragma once
// A local notification (loaded; nothing reads it further yet).
#include <string>

#include "game/data/ItemRecord.h"

namespace Data {

class LocalNotificationData : public ItemRecord {
public:
    bool isTimeFromInstall = false;
    bool isLapseNotification = false;
    float time = -1.f;
    int day = -1;
    std::string name;
    std::string description;
    std::string analyticsEventName;

    void SetData(const nlohmann::ordered_json& itemData);
    void Init() {}

    // The visitor gets each field as a non-const reference together with its name, so it can read
    // the field or write it.
    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("isTimeFromInstall", isTimeFromInstall);
        v("isLapseNotification", isLapseNotification);
        v("time", time);
        v("day", day);
        v("name", name);
        v("description", description);
        v("analyticsEventName", analyticsEventName);
    }
};

}  // namespace Data
