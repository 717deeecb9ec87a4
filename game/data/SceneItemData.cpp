/*
 * Builds the full description of a unit, boss or special item from one JSON record, section by
 * section: attack, walking, common values, special item, drawing, opponent and air attack. Speed
 * and one preparation time are scaled by BuildConfig while loading, so the stored values are not
 * the configured ones. Gained resources are looked up in the shared Items instance, which must
 * already hold the resources at that point. Init rebuilds the three pair maps from their stored
 * twins.
 */
#include "game/data/SceneItemData.h"

#include <nlohmann/json.hpp>

#include "game/data/BuildConfig.h"
#include "game/data/ConfigError.h"
#include "game/data/ItemReader.h"
#include "game/data/Items.h"

namespace Data {

// Lists are cleared and nested objects replaced before they are filled, so that loading a record
// again does not mix old and new values.
void SceneItemData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const auto& d = *data;

    // Attack.
    attackFXs.clear();
    if (const auto* fx = Utils::GetObject(d, {"A", "af"}); fx && fx->is_string()) {
        const std::string text = fx->get<std::string>();
        std::size_t start = 0;
        while (true) {
            const auto comma = text.find(',', start);
            // Empty parts are kept, so "a,,b" gives three names with the middle one empty, and an
            // empty text gives one empty name.
            attackFXs.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    attackRange = Utils::GetFloat(d, {"A", "ar"}, 0.f);
    attackRangeMax = Utils::GetFloat(d, {"A", "armx"}, 0.f);
    attackSound = Utils::GetString(d, {"A", "as"}, "");
    attackSoundVolume = Utils::GetFloat(d, {"A", "asv"}, 1.f);
    // The defaults are set before the text is looked at, so a record without it ends with times of
    // 0 and -1 cycles.
    attackStartTimeMin = 0.f;
    attackStartTimeMax = 0.f;
    attackCycles = -1;
    if (const auto* atv = Utils::GetObject(d, {"A", "atv"}); atv && atv->is_string()) {
        // min:max:count
        const std::string text = atv->get<std::string>();
        const auto a = text.find(':');
        // The second search runs only if the first colon was found, because npos + 1 would wrap to
        // 0 and search from the start again.
        const auto b = a == std::string::npos ? std::string::npos : text.find(':', a + 1);
        if (b == std::string::npos) throw ConfigError("\"A\" \"atv\" needs min:max:count, got \"" + text + "\"");
        // "0.5:1.5:3" has its colons at 3 and 7: the first three characters give 0.5, the three
        // from index 4 give 1.5 and the rest gives 3 cycles.
        attackStartTimeMin = Utils::ParseStringToFloat(text.substr(0, a));
        attackStartTimeMax = Utils::ParseStringToFloat(text.substr(a + 1, b - a - 1));
        attackCycles = Utils::ParseStringToInt(text.substr(b + 1));
    }
    ItemReader::ReadPairList(d, {"A", "aaf"}, attackAffinity, &attackAffinityData);
    isProjectile = Utils::GetBool(d, {"A", "ip"}, false);
    // The link is stored as a single id, with -1 when the record names no projectile.
    linkedProjectile = ItemReader::FirstKeyId(d, {"A", "lp"}, -1);
    attackTrenchOnly = Utils::GetBool(d, {"A", "ato"}, false);
    analyticsEventName = Utils::GetString(d, {"AN", "aen"}, "");
    hitPoints = Utils::GetInt(d, {"A", "hp"}, 0);
    hitPointsMax = Utils::GetInt(d, {"A", "hpmx"}, 0);
    hitSpeed = Utils::GetFloat(d, {"A", "hs"}, 0.f);
    hitTime = Utils::GetFloat(d, {"A", "ht"}, 0.f);
    cooldownTime = Utils::GetFloat(d, {"A", "ct"}, 0.f);
    isTriggerItem = Utils::GetBool(d, {"A", "itr"}, false);
    isAttackBuilding = Utils::GetBool(d, {"AB", "iab"}, false);
    // A missing key counts as true here, unlike most flags in this method; isAttackableByGas and
    // destroyAfterKill below do the same.
    isAttackableByUnits = Utils::GetBool(d, {"AB", "iabu"}, true);
    inCoverAttack = Utils::GetBool(d, {"A", "ita"}, false);
    runAndHit = Utils::GetBool(d, {"A", "rh"}, false);
    splashAttackRadius = Utils::GetFloat(d, {"A", "sar"}, 0.f);
    splashAttackRadiusSpeed = Utils::GetFloat(d, {"A", "sars"}, 0.f);

    // Walking.
    isWalkable = Utils::GetBool(d, {"W", "iw"}, false);
    {
        // Both factors are applied once, at load time. With a slowness of 0.5 and a multiplier of
        // 2, a configured 3 becomes 1.5 and then 3 again.
        const float configured = Utils::GetFloat(d, {"W", "s"}, 0.f);
        const float slowed = configured * BuildConfig::slowness;
        speed = slowed * BuildConfig::speedMultiplier;
    }
    avoidTrench = Utils::GetBool(d, {"W", "at"}, false);
    walkAboveTrench = Utils::GetBool(d, {"W", "wat"}, false);

    // Common.
    name = ItemReader::MarkedText(d, {"C", "n"}, "");
    description = ItemReader::MarkedText(d, {"C", "dsc"}, "");
    // Replaced by a new object so that nothing of an earlier cost remains; hireCost is treated the
    // same way.
    cost = CostData();
    cost.SetData(Utils::GetObject(d, {"C", "c"}));
    hireCost = CostData();
    hireCost.SetData(Utils::GetObject(d, {"C", "hc"}));
    ItemReader::ReadPairList(d, {"C", "hr"}, hireRewards, &hireRewardsData, {155});
    SetGainResources(d);
    healthPoints = Utils::GetInt(d, {"C", "h"}, 0);
    healthPointsMax = Utils::GetInt(d, {"C", "hmx"}, 0);
    isVehicle = Utils::GetBool(d, {"C", "iv"}, false);
    isAirUnit = Utils::GetBool(d, {"C", "iau"}, false);
    initialShieldTime = Utils::GetFloat(d, {"C", "ist"}, 0.f);
    guardDistance = Utils::GetFloat(d, {"C", "gd"}, 0.f);
    dropSound = Utils::GetString(d, {"C", "ds"}, "");
    walkSound = Utils::GetString(d, {"C", "ws"}, "");
    deadSound = Utils::GetString(d, {"C", "dds"}, "");
    morale = Utils::GetInt(d, {"C", "mrl"}, 0);
    prepareTime = Utils::GetFloat(d, {"C", "pt"}, 0.f);
    {
        // The time is scaled by the inverse of the factor that raises speed, so a higher
        // multiplier shortens it: with a multiplier of 2, a configured 10 becomes 5. prepareTime
        // above is stored unscaled.
        const float configured = Utils::GetFloat(d, {"C", "ptn"}, 0.f);
        const float factor = 1.f / BuildConfig::speedMultiplier;
        prepareTimeNew = configured * factor;
    }
    // Unlock rank and bunch count fall back to 1, not 0, so a record that leaves them out
    // describes an item of rank 1 that comes singly.
    unlockRank = Utils::GetInt(d, {"C", "ur"}, 1);
    destroyAfterKill = Utils::GetBool(d, {"C", "dak"}, true);
    isAttackableByGas = Utils::GetBool(d, {"C", "iag"}, true);
    bunchCount = Utils::GetInt(d, {"C", "bc"}, 1);
    dragAndDrop = Utils::GetBool(d, {"C", "dd"}, false);
    dragRangeFromFrontUnit = Utils::GetBool(d, {"C", "drffu"}, false);
    entryTime = Utils::GetFloat(d, {"C", "et"}, 0.f);

    // Special item.
    specialItemDuration = Utils::GetFloat(d, {"SI", "d"}, 0.f);
    radius = Utils::GetFloat(d, {"SI", "r"}, 0.f);
    specialItemTime = Utils::GetFloat(d, {"SI", "t"}, 0.f);
    requiredItems.clear();
    numberOfItemsRequired.clear();
    {
        // The map is only a step on the way: its pairs are split into two vectors in which the
        // same index means the same item.
        OrderedMap<int, int> required;
        ItemReader::ReadPairList(d, {"SI", "ri"}, required, nullptr);
        for (const auto& [id, count] : required) {
            requiredItems.push_back(id);
            numberOfItemsRequired.push_back(count);
        }
    }

    // The reset is needed because RenderData::SetData returns without changing anything when the
    // section is missing; without it the earlier drawing settings would stay.
    renderData = RenderData();
    renderData.SetData(Utils::GetObject(d, {"R"}));

    // Opponent.
    npcPrepareTime = Utils::GetFloat(d, {"NPC", "pt"}, 0.f);
    npcItemLimit = Utils::GetInt(d, {"NPC", "l"}, -1);
    probablility = Utils::GetFloat(d, {"NPC", "prbl"}, 0.f);
    npcUnlockRank = Utils::GetInt(d, {"NPC", "ur"}, 1);
    ItemReader::ReadPairList(d, {"NPC", "uu"}, npcUnitUpgrades, &npcUnitUpgradesData);

    // Air attack.
    airHitSpeed = Utils::GetFloat(d, {"AAIR", "hs"}, 0.f);
    airWavesCount = Utils::GetInt(d, {"AAIR", "mwc"}, 0);
    // This time is read as text and then parsed, so the fallback is the text "0" and not a number.
    airAttackWaitTime = Utils::ParseStringToFloat(Utils::GetString(d, {"AAIR", "wt"}, "0"));
    airAttackRange = Utils::GetFloat(d, {"AAIR", "ar"}, 0.f);
    airSplashAttackRadius = Utils::GetFloat(d, {"AAIR", "sar"}, 0.f);
    airHitPoints = Utils::GetInt(d, {"AAIR", "hp"}, 0);
}

// Resolves the gained resource ids to full resource records and keeps their amounts in a second
// list with the same indexes. The result depends on what Items holds at the time of the call;
// resources added later are not picked up unless the record is loaded again.
void SceneItemData::SetGainResources(const nlohmann::ordered_json& d) {
    OrderedMap<int, int> gained;
    ItemReader::ReadPairList(d, {"C", "gr"}, gained, nullptr);
    gainResources.clear();
    gainResourceCounts.clear();
    const Items* items = Items::instance;
    for (const auto& [id, amount] : gained) {
        // Without an Items instance each lookup gives null, so both lists stay empty and no error
        // is raised.
        const ResourceItemData* resource = items ? items->GetResourceItem(id) : nullptr;
        // An unknown id is skipped before either list grows, which keeps them equally long. If ids
        // 1, 2 and 3 are listed and 2 is unknown, the amount of 3 lands at index 1, beside its
        // resource.
        if (!resource) continue;
        gainResources.push_back(*resource);
        gainResourceCounts.push_back(amount);
    }
}

// Only the pair maps are rebuilt. The scaled speed and time are left alone, since scaling them
// here would apply the factors a second time.
void SceneItemData::Init() {
    ItemReader::RebuildMap(hireRewards, hireRewardsData);
    ItemReader::RebuildMap(attackAffinity, attackAffinityData);
    ItemReader::RebuildMap(npcUnitUpgrades, npcUnitUpgradesData);
}

}  // namespace Data
