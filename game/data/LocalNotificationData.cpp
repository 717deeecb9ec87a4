/*
 * Fills a notification record from JSON: the header first, then each field by section and short
 * key, with a fallback value for each key.
 */
#include "game/data/LocalNotificationData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void LocalNotificationData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    isTimeFromInstall = Utils::GetBool(d, {"C", "itfi"}, false);
    isLapseNotification = Utils::GetBool(d, {"C", "iln"}, false);
    // -1 marks a time or day that the record does not give, the same value the members start with.
    time = Utils::GetFloat(d, {"C", "t"}, -1.f);
    day = Utils::GetInt(d, {"C", "dy"}, -1);
    name = Utils::DecodeEncodedNonAsciiCharacters(ItemReader::MarkedText(d, {"C", "n"}, ""));
    description = Utils::DecodeEncodedNonAsciiCharacters(ItemReader::MarkedText(d, {"C", "dsc"}, ""));
    analyticsEventName = Utils::GetString(d, {"AN", "aen"}, "");
}

}  // namespace Data
