/*
 * Reads the drawing settings from an optional section, each key looked up directly in it and not
 * under a section name.
 */
#include "game/data/RenderData.h"

#include <nlohmann/json.hpp>

#include "game/data/Utils.h"

namespace Data {

void RenderData::SetData(const nlohmann::ordered_json* renderData) {
    // Leaves the fields untouched, so a caller that reuses an object must reset it first. An empty
    // object does not stop here and sets the last two flags to true.
    if (!renderData || !renderData->is_object()) return;
    const auto& r = *renderData;
    prefabPixelSpriteName = Utils::GetString(r, {"ppsn"}, "");
    armaturePrefabName = Utils::GetString(r, {"apn"}, "");
    prefabSpriteName = Utils::GetString(r, {"psn"}, "");
    showShadow = Utils::GetBool(r, {"ss"}, false);
    thumbName = Utils::GetString(r, {"th"}, "");
    randomizePosition = Utils::GetBool(r, {"rp"}, true);
    invisibleOnOutOfScreen = Utils::GetBool(r, {"invos"}, true);
}

}  // namespace Data
