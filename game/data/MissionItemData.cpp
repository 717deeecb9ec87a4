/*
 * Turns a mission's JSON into typed fields, parsing the small text formats inside it: min:max for
 * waiting times and trench:value lists for holding. SetData builds the trench slots through
 * TrenchUnitsData and fills each reward or gift map together with its stored twin; Init later
 * rebuilds those maps from the twins. Malformed waiting times and trench numbers out of range
 * throw ConfigError, which leaves the record partly filled.
 */
#include "game/data/MissionItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/ConfigError.h"
#include "game/data/ItemReader.h"

namespace Data {

void MissionItemData::TrenchUnitsData::SetData(int count, const nlohmann::ordered_json* list) {
    stationaryCount = count;
    // Both lists are unset before the null check, so a reused slot without a list does not keep
    // old units.
    units.reset();
    counts.reset();
    if (!list) return;
    OrderedMap<int, int> pairs;
    // The empty path makes the list itself the thing to read. Going through an OrderedMap keeps
    // each id once and in order before the pairs are split into two parallel vectors.
    ItemReader::ReadPairList(*list, {}, pairs, nullptr);
    units.emplace();
    counts.emplace();
    for (const auto& [id, amount] : pairs) {
        units->push_back(id);
        counts->push_back(amount);
    }
}

void MissionItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;

    const std::string dff = Utils::GetString(d, {"C", "dff"}, "MEDIUM");
    // A missing key counts as MEDIUM, but a text that matches none of the four names leaves
    // difficulty as it was.
    if (dff == "EASY") difficulty = Difficulty::EASY;
    else if (dff == "MEDIUM") difficulty = Difficulty::MEDIUM;
    else if (dff == "HARD") difficulty = Difficulty::HARD;
    else if (dff == "NIGHTMARE") difficulty = Difficulty::NIGHTMARE;

    const std::string wt = Utils::GetString(d, {"C", "wt"}, "");
    if (!wt.empty()) {
        // "2.5:4" is cut at index 3 into a minimum of 2.5 and a maximum of 4. The two are not
        // compared with each other.
        const auto colon = wt.find(':');
        if (colon == std::string::npos) throw ConfigError("\"C\" \"wt\" needs min:max, got \"" + wt + "\"");
        waitTimeMin = Utils::ParseStringToFloat(wt.substr(0, colon));
        waitTimeMax = Utils::ParseStringToFloat(wt.substr(colon + 1));
    }

    prefabName = Utils::GetString(d, {"C", "pn"}, "");
    maximumWavesCount = Utils::GetInt(d, {"C", "mwc"}, 0);

    trenchUnitsDataList.clear();
    // Slot 0 reads the keys "t0u" and "t0sc", slot 4 reads "t4u" and "t4sc". An entry is added in
    // each round, so the list index is always the slot number.
    for (int i = 0; i < kTrenchSlots; ++i) {
        const std::string slot = std::to_string(i);
        const std::string unitsKey = std::string("t").append(slot).append("u");
        const std::string countKey = std::string("t").append(slot).append("sc");
        const auto* list = Utils::GetObject(d, {"T", unitsKey});
        const int count = Utils::GetInt(d, {"T", countKey}, 0);
        // Either part is enough: a positive count without a list gives a slot whose units stay
        // unset, and a list with count 0 still gives a slot.
        if (list || count > 0) {
            TrenchUnitsData slot;
            slot.SetData(count, list);
            trenchUnitsDataList.emplace_back(std::move(slot));
        } else {
            trenchUnitsDataList.emplace_back(std::nullopt);
        }
    }

    holdingTrenches.clear();
    if (const auto* hot = Utils::GetObject(d, {"T", "hot"}); hot && hot->is_string()) {
        // All ten entries start at 0, so trenches that the text does not name keep 0. "1:30,3:45"
        // puts 30 at index 0 and 45 at index 2.
        holdingTrenches.assign(kHoldingTrenches, 0);
        const std::string text = hot->get<std::string>();
        std::size_t start = 0;
        while (start <= text.size()) {
            const auto comma = text.find(',', start);
            const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // Empty parts are skipped, so a trailing or doubled comma does no harm.
            if (!part.empty()) {
                const auto colon = part.find(':');
                // Without a colon substr takes the whole part, so "4" means trench 4 with value 0.
                // If a trench is named twice, the later value wins.
                const int trench = Utils::ParseStringToInt(part.substr(0, colon));
                const int value = colon == std::string::npos ? 0 : Utils::ParseStringToInt(part.substr(colon + 1));
                // Trenches are numbered from 1; the range check must come before the subtraction
                // and the unchecked vector index below.
                if (trench < 1 || trench > kHoldingTrenches)
                    throw ConfigError("\"T\" \"hot\" names trench " + std::to_string(trench) + ", outside 1 to 10");
                holdingTrenches[static_cast<std::size_t>(trench - 1)] = value;
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }

    ItemReader::ReadPairList(d, {"C", "r"}, rewards, &rewardsData, {148, 155});
    ItemReader::ReadPairList(d, {"C", "sr"}, subRewards, &subRewardsData, {148, 155});
    ItemReader::ReadPairList(d, {"C", "g"}, gifts, &giftsData);
}

// Visit passes the three twins and not the maps, so a record filled through a visitor needs this
// call before its maps are used.
void MissionItemData::Init() {
    ItemReader::RebuildMap(rewards, rewardsData);
    ItemReader::RebuildMap(subRewards, subRewardsData);
    ItemReader::RebuildMap(gifts, giftsData);
}

}  // namespace Data
