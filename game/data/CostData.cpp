#include "game/data/CostData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/Utils.h"

namespace Data {

void CostData::SetData(const nlohmann::ordered_json* data) {
    costType = -1;
    cost = -1;
    if (!data || !data->is_object() || data->empty()) return;
    const auto first = data->begin();
    int type = 0;
    if (!Utils::TryParseInt(first.key(), type)) {
        // Same as no cost at all, so nothing can be bought or hired with it.
        engine::Log::Error("A cost whose resource id is no number: \"" + first.key() + "\"");
        return;
    }
    costType = type;
    cost = Utils::ToInt(first.value(), -1);
}

}  // namespace Data
