/*
 * Reads a crate's contents from the configuration and draws the rewards of one opening. SetData
 * fills the run-time maps together with their storable twins, and Init rebuilds the maps from the
 * twins, so one of the two has to run before GenerateRewards finds anything. A draw goes through
 * the guaranteed entries first and the random pool second, and merges both into one map by id.
 */
#include "game/data/CrateItemData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/data/Data.h"
#include "game/data/ItemReader.h"

namespace Data {

namespace {
void AddTo(OrderedMap<int, int>& result, int id, int amount) {
    // An id met twice (a random id that is also guaranteed) adds up.
    if (int* existing = result.Find(id)) {
        *existing += amount;
    } else {
        result.Add(id, amount);
    }
}
}  // namespace

void CrateItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;
    ItemReader::ReadPairList(d, {"C", "grnt"}, guaranteed, &guaranteedData);
    numberOfRandomItems = Utils::GetInt(d, {"C", "nri"}, 2);
    ItemReader::ReadPairList(d, {"C", "rnd"}, randomItems, &randomItemsData);
    spriteName = ItemReader::MarkedText(d, {"C", "spn"}, "");
}

void CrateItemData::Init() {
    ItemReader::RebuildMap(guaranteed, guaranteedData);
    ItemReader::RebuildMap(randomItems, randomItemsData);
}

int CrateItemData::GetBoosterPack(const std::vector<int>& excluded) {
    for (int id : BoosterPackItemIDs::kAll)
        if (std::find(excluded.begin(), excluded.end(), id) == excluded.end()) return id;
    return -1;
}

OrderedMap<int, int> CrateItemData::GenerateRewards() const { return GenerateRewards(engine::Random::Sim()); }

OrderedMap<int, int> CrateItemData::GenerateRewards(engine::Random& random) const {
    OrderedMap<int, int> result;
    for (const auto& [id, amount] : guaranteed) {
        // An amount of 3 on this key gives one each of 106, 107 and 108, because GetBoosterPack
        // returns the lowest id that is not yet in drawn.
        if (id != BoosterPackItemIDs::ATTACK_2X) {
            AddTo(result, id, amount);
            continue;
        }
        std::vector<int> drawn;
        for (int i = 0; i < amount; ++i) {
            const int booster = GetBoosterPack(drawn);
            // With an amount above six the booster ids run out, and the remaining rounds add
            // nothing.
            if (booster == -1) continue;
            drawn.push_back(booster);
            AddTo(result, booster, 1);
        }
    }

    std::vector<int> ids;
    for (const auto& entry : randomItems) ids.push_back(entry.first);
    // The ids of the pool are distinct, so never ask for more picks than ids.
    const int picks = std::clamp(numberOfRandomItems, 0, static_cast<int>(ids.size()));
    std::vector<int> picked;
    for (int p = 0; p < picks; ++p) {
        int id = 0;
        do {
            id = ids[static_cast<std::size_t>(random.Range(0, static_cast<int>(ids.size())))];
        } while (std::find(picked.begin(), picked.end(), id) != picked.end());
        picked.push_back(id);
    }
    // The amounts are drawn after all ids are picked; merging the two loops would change the
    // result for the same random stream.
    for (int id : picked) {
        // An amount of 5 draws 2 to 5. For a negative amount the halves swap order, so -5 needs
        // min and max to give -5 to -2.
        const int full = randomItems.Get(id, 0);
        const int low = std::min(full / 2, full);
        const int high = std::max(full / 2, full);
        // Both bounds can be drawn.
        AddTo(result, id, random.Range(low, high + 1));
    }
    return result;
}

}  // namespace Data
