// Lookups and derived queries of the configuration store. Every lookup is a
// linear scan in list order: the lists are small.
#include <cmath>

#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/PlayerProgress.h"

namespace {

// Returns the first record whose itemId matches, so a later duplicate id is never reached; null
// means no such id. The pointer refers to the element inside the list itself and dangles once that
// vector is refilled or reallocated, so callers should not keep it across a configuration reload.
template <class Record>
const Record* FindById(const std::vector<Record>& list, int id) {
    for (const Record& record : list)
        if (record.itemId == id) return &record;
    return nullptr;
}

// Level or rank n is entry n - 1, for n in 1..last.
template <class Record>
const Record* AtLevel(const std::vector<Record>& list, int level, int last) {
    // The lower bound keeps 0 and negative levels from becoming a huge index in the cast below.
    // last may be smaller than the list to hide trailing entries. With an empty list every level
    // is refused.
    if (level < 1 || level > last || level > static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(level - 1)];
}

// Progress of a player who has not played yet.
class NewPlayer final : public PlayerProgress {
public:
    int CurrentRank() const override { return 1; }
    int GetWins(Data::LocationType) const override { return 0; }
    // Boss level 1 means that GetRewardsFromMission applies no growth step, so the configured
    // amounts come out unchanged.
    int GetBossLevel(int) const override { return 1; }
    int GetItemLevel(int) const override { return 0; }
    // With nothing locked, GetUnlockedUnits and GetUnlockedTrucks return their whole lists for
    // such a player.
    bool IsItemLocked(int) const override { return false; }
};

// Lets the queries below run without a null check when no progress is attached. The fallback is
// one static object without state, so the returned reference stays valid after the call.
const PlayerProgress& Progress(const PlayerProgress* progress) {
    static const NewPlayer newPlayer;
    return progress ? *progress : newPlayer;
}

}  // namespace

const Data::SceneItemData* Items::GetSceneItemById(int itemId) const { return FindById(_config->sceneItems, itemId); }
const Data::UnitLevelItemData* Items::GetUnitLevelItemById(int itemId) const {
    return FindById(_config->unitLevelItems, itemId);
}
const Data::MissionItemData* Items::GetMissionItemFromId(int itemId) const {
    return FindById(_config->missionsItems, itemId);
}
const Data::BossItemData* Items::GetBossItem(int bossId) const { return FindById(_config->bossItems, bossId); }
const Data::LocationItemData* Items::GetLocationItem(int locationId) const {
    return FindById(_config->locationItems, locationId);
}
const Data::BoosterPackItemData* Items::GetBoosterPackItem(int itemId) const {
    return FindById(_config->boosterPackItems, itemId);
}
const Data::ResourceItemData* Items::GetResourceItem(int itemId) const {
    return FindById(_config->resourceItems, itemId);
}
const Data::MarketItemData* Items::GetMarketItem(int itemId) const { return FindById(_config->marketItems, itemId); }
const Data::ShopItemData* Items::GetShopItem(int itemId) const { return FindById(_config->shopItems, itemId); }
const Data::CrateItemData* Items::GetCrateItem(int itemId) const { return FindById(_config->crateItems, itemId); }
const Data::OtherGamesItemData* Items::GetOtherGameItem(int itemId) const {
    return FindById(_config->otherGamesItems, itemId);
}
const Data::ProjectileItemData* Items::GetProjectileItem(int projectileId) const {
    return FindById(_config->projectileItems, projectileId);
}
const Data::DialoguesData* Items::GetDialogueItem(int itemId) const { return FindById(_config->dialogueItems, itemId); }
const Data::DailyRewardItemData* Items::GetDailyRewardItem(int itemId) const {
    return FindById(_config->dailyRewardItems, itemId);
}

const Data::TutorialItemData* Items::GetTutorialItem(int mission) const {
    for (const auto& record : _config->tutorialItems)
        if (record.targettedMission == mission) return &record;
    return nullptr;
}

// Matches on the record's own locationType field and takes the first in list order, whereas the
// overload below goes through a fixed item id.
const Data::LocationItemData* Items::GetLocationItemFromLocationType(Data::LocationType locationType) const {
    for (const auto& record : _config->locationItems)
        if (record.locationType == locationType) return &record;
    return nullptr;
}

const Data::LocationItemData* Items::GetLocationItem(Data::LocationType locationType) const {
    switch (locationType) {
        case Data::LocationType::LOCATION_1: return GetLocationItem(static_cast<int>(Data::LocationIDs::LOCATION_1));
        case Data::LocationType::DDAY: return GetLocationItem(static_cast<int>(Data::LocationIDs::DDAY));
        case Data::LocationType::SOMME: return GetLocationItem(static_cast<int>(Data::LocationIDs::SOMME));
    }
    // Reached for a location type that is none of the three cases above.
    return nullptr;
}

// Lookups by position.

const Data::PlayerLevelItemData* Items::GetPlayerLevelItem(int level) const {
    return AtLevel(_config->playerLevelItems, level, static_cast<int>(_config->playerLevelItems.size()));
}
const Data::UnitLevelItemData* Items::GetUnitLevelItem(int level) const {
    return AtLevel(_config->unitLevelItems, level, static_cast<int>(_config->unitLevelItems.size()));
}
const Data::UnitLevelItemData* Items::GetBossLevelItem(int level) const {
    // The bound is one less than the list size, so the final entry is not served: with ten
    // entries, levels 1 to 9 give a record and level 10 gives null.
    return AtLevel(_config->bossLevelItems, level, static_cast<int>(_config->bossLevelItems.size()) - 1);
}
const Data::BoosterLevelItemData* Items::GetBooster2XAttackLevelItem(int level) const {
    return AtLevel(_config->booster2xAttackLevelItems, level,
                   static_cast<int>(_config->booster2xAttackLevelItems.size()));
}
const Data::BoosterLevelItemData* Items::GetBooster2xProductionLevelItem(int level) const {
    return AtLevel(_config->booster2xProductionLevelItems, level,
                   static_cast<int>(_config->booster2xProductionLevelItems.size()));
}
const Data::BoosterLevelItemData* Items::GetBoosterShieldLevelItem(int level) const {
    return AtLevel(_config->boosterShieldLevelItems, level, static_cast<int>(_config->boosterShieldLevelItems.size()));
}

const Data::MissionConfigData* Items::GetMissionConfig(int mission) const {
    // Mission configs are indexed directly by mission number, from 0, unlike the level lists,
    // where level 1 is entry 0.
    if (mission < 0 || mission >= static_cast<int>(_missionConfigItems.size())) return nullptr;
    const auto& slot = _missionConfigItems[static_cast<std::size_t>(mission)];
    // A slot inside the range can still be empty, so null covers both an unknown mission and one
    // without a config.
    return slot ? &*slot : nullptr;
}

const std::string* Items::GetMissionConfig() const { return _missionConfig ? &*_missionConfig : nullptr; }

// Missions and locations.

std::string Items::MissionRecordName(int mission) {
    if (mission == 692) return "CUSTOM_CAMPAIGN";
    // Pads to at least two digits: 7 gives CAMPAIGN_07, 12 gives CAMPAIGN_12 and 123 gives
    // CAMPAIGN_123. GetMissionItem compares this text exactly with the record names, so the two
    // must keep the same form.
    return std::string("CAMPAIGN_") + (mission <= 9 ? "0" : "") + std::to_string(mission);
}

const Data::MissionItemData* Items::GetMissionItem(int mission) const {
    const std::string name = MissionRecordName(mission);
    const Data::MissionItemData* found = nullptr;
    // Runs to the end of the list instead of stopping at a match, the opposite of FindById when
    // there are duplicates.
    for (const auto& record : _config->missionsItems)
        if (record.name == name) found = &record;  // the last one wins
    return found;
}

const Data::MissionItemData* Items::GetLinkedMissionItemFromBossId(int bossId) const {
    const Data::BossItemData* boss = GetBossItem(bossId);
    // linkedMission is a mission record's item id, not a mission number, hence the lookup by id
    // and not GetMissionItem.
    return boss ? GetMissionItemFromId(boss->linkedMission) : nullptr;
}

Data::LocationType Items::GetLocationType(int mission) const {
    // Tests just these three locations, in this order and not in list order, so the order decides
    // if their mission ranges overlap. Both ends of a range are inclusive.
    for (int id : {static_cast<int>(Data::LocationIDs::LOCATION_1), static_cast<int>(Data::LocationIDs::DDAY),
                   static_cast<int>(Data::LocationIDs::SOMME)}) {
        const Data::LocationItemData* location = GetLocationItem(id);
        if (location && location->startMisison <= mission && location->endMission >= mission)
            return location->locationType;
    }
    return Data::LocationType::LOCATION_1;
}

Data::LocationType Items::GetLocationTypeFromMission(int mission) const {
    // Considers every configured location in list order, so it can answer differently from
    // GetLocationType when ranges overlap or further locations exist.
    for (const auto& location : _config->locationItems)
        if (location.startMisison <= mission && location.endMission >= mission) return location.locationType;
    return Data::LocationType::LOCATION_1;
}

int Items::GetPlayerRankFromXP(int xp) const {
    const auto& levels = _config->playerLevelItems;
    // Searching from the top finds the highest rank already paid for, given thresholds that rise
    // with rank. With thresholds 0, 100 and 250, 120 XP stops at index 1 and gives rank 2.
    for (int i = static_cast<int>(levels.size()) - 1; i >= 0; --i)
        if (levels[static_cast<std::size_t>(i)].requiredXP <= xp) return i + 1;
    return static_cast<int>(levels.size());
}

// Wins are counted per location, so the mission is first mapped to its location. Callers compare
// the result with the mission number: a count below it means the mission is not yet won.
int Items::_Wins(int mission) const { return Progress(_progress).GetWins(GetLocationType(mission)); }

std::optional<Data::OrderedMap<int, int>> Items::GetRewardsFromMission(int mission,
                                                                       Data::MissionType missionType) const {
    // For this type the mission argument is a boss id. An unknown boss yields an empty map, while
    // nullopt is kept for mission types that are neither BOSSES nor CAMPAIGN.
    if (missionType == Data::MissionType::BOSSES) {
        const int level = Progress(_progress).GetBossLevel(mission);
        const Data::BossItemData* boss = GetBossItem(mission);
        Data::OrderedMap<int, int> result;
        if (!boss) return result;
        for (const auto& [id, amount] : boss->rewards) {
            int raised = amount;
            // Grows by 1.6 for each level above the first and rounds down at every step, so the
            // result can differ from a single multiplication. At level 4 an amount of 5 goes 8,
            // 12, 19, while 5 times 1.6 cubed would round down to 20.
            for (int step = 1; step < level; ++step) {
                const float grown = static_cast<float>(raised) * 1.6f;
                raised = static_cast<int>(std::floor(grown));
            }
            result.Add(id, raised);
        }
        return result;
    }
    if (missionType == Data::MissionType::CAMPAIGN) {
        const Data::MissionItemData* record = GetMissionItem(mission);
        if (!record) return Data::OrderedMap<int, int>();
        // With 4 wins mission 5 pays rewards; with 5 wins it is a replay and pays subRewards.
        const Data::OrderedMap<int, int>& source = _Wins(mission) < mission ? record->rewards : record->subRewards;
        if (mission < 151) return source;
        // Late missions pay the configured amounts, without the reward factor.
        Data::OrderedMap<int, int> result;
        const float divisor = 1.f + BuildConfig::rewardsMultiplier;
        for (const auto& [id, amount] : source) {
            const float divided = static_cast<float>(amount) / divisor;
            // Rounding up keeps a small positive amount from dropping to 0. Were the multiplier
            // 0.5, an amount of 10 would become 6.67 and pay 7.
            result.Add(id, static_cast<int>(std::ceil(divided)));
        }
        return result;
    }
    return std::nullopt;
}

const Data::OrderedMap<int, int>* Items::GetGiftsFromMission(int mission) const {
    const Data::MissionItemData* record = GetMissionItem(mission);
    // Gifts are given for a first win only. Null means none are due or the mission is unknown; an
    // existing record without gifts gives a pointer to an empty map.
    if (!record || _Wins(mission) >= mission) return nullptr;
    return &record->gifts;
}

// Units and lists.

std::vector<int> Items::GetAllUnitsList() const {
    std::vector<int> result;
    for (int list : {159, 645}) {
        if (const Data::MarketItemData* market = GetMarketItem(list)) {
            // GetItems builds a new vector on each call, so it is held in a local to make begin
            // and end belong to the same one. An id present in both lists appears twice in the
            // result.
            const auto ids = market->GetItems();
            result.insert(result.end(), ids.begin(), ids.end());
        }
    }
    return result;
}

std::vector<int> Items::GetNPCList() const {
    std::vector<int> result;
    if (const Data::MarketItemData* market = GetMarketItem(265))
        for (const auto& entry : market->items) result.push_back(entry.first);
    return result;
}

std::vector<int> Items::GetUnlockedUnits() const {
    std::vector<int> result;
    for (int id : GetAllUnitsList())
        if (!Progress(_progress).IsItemLocked(id)) result.push_back(id);
    return result;
}

std::vector<int> Items::GetUnlockedNPCUnits() const {
    std::vector<int> result;
    const int rank = Progress(_progress).CurrentRank();
    for (int id : GetAllUnitsList()) {
        const Data::SceneItemData* unit = GetSceneItemById(id);
        // Depends on rank alone and does not ask IsItemLocked, so a unit the player has locked can
        // still be listed. Ids without a scene record are skipped.
        if (unit && unit->npcUnlockRank <= rank) result.push_back(id);
    }
    return result;
}

std::vector<int> Items::GetUnlockedTrucks() const {
    std::vector<int> result;
    if (const Data::MarketItemData* market = GetMarketItem(260))
        for (int id : market->GetItems())
            if (!Progress(_progress).IsItemLocked(id)) result.push_back(id);
    return result;
}

std::vector<int> Items::GetSevenDaysRewards() const {
    const Data::MarketItemData* market = GetMarketItem(544);
    return market ? market->GetItems() : std::vector<int>();
}

std::vector<int> Items::GetUpgradeAvailableUnits() const {
    std::vector<int> result;
    for (int id : GetAllUnitsList())
        if (IsUpgradeAvailable(id)) result.push_back(id);
    return result;
}

bool Items::IsUpgradeAvailable(int unitId) const {
    const PlayerProgress& progress = Progress(_progress);
    if (unitId == Data::SceneItemIDs::MASK || progress.IsItemLocked(unitId)) return false;
    const int level = progress.GetItemLevel(unitId);
    // An item level equal to the number of level records is the maximum. With five records, level
    // 4 can still go to 5, and level 5 stops here.
    if (level >= static_cast<int>(_config->unitLevelItems.size())) return false;
    // Level 0, an item never upgraded, looks up level 1, the first record. That record's
    // unlockRank must be within the player's current rank.
    const Data::UnitLevelItemData* next = GetUnitLevelItem(level + 1);
    return next && next->unlockRank <= progress.CurrentRank();
}
