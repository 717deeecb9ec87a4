/*
 * Reads a reward record and rebuilds its two maps from their stored twins. SetData converts the
 * waiting time for the running environment while it reads.
 */
#include "game/data/DailyRewardItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/BuildConfig.h"
#include "game/data/ItemReader.h"

namespace Data {

void DailyRewardItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    name = ItemReader::MarkedText(d, {"C", "n"}, "");
    time = EnvironmentTime(Utils::GetInt(d, {"C", "t"}, 0));
    ItemReader::ReadPairList(d, {"C", "r"}, rewards, &rewardsData);
    ItemReader::ReadPairList(d, {"C", "g"}, gifts, &giftsData);
    linkedRewards.clear();
    OrderedMap<int, int> linked;
    // Only the ids are kept, but going through ReadPairList still refuses a repeated id or an
    // amount that is no number.
    ItemReader::ReadPairList(d, {"C", "lri"}, linked, nullptr);
    for (const auto& entry : linked) linkedRewards.push_back(entry.first);
}

int DailyRewardItemData::EnvironmentTime(int seconds) {
    // Whole-number division, so a time below 4320 seconds becomes 0.
    if (BuildConfig::env == ENVIRONMENT::DEVELOPMENT || BuildConfig::env == ENVIRONMENT::STAGING) return seconds / 4320;
    return seconds;
}

void DailyRewardItemData::Init() {
    ItemReader::RebuildMap(rewards, rewardsData);
    ItemReader::RebuildMap(gifts, giftsData);
}

}  // namespace Data
