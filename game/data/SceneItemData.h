/*
 * Holds one unit or placeable item as plain public fields, which SetData takes from a
 * configuration record and Visit walks by name for a generic visitor. The short quoted keys above
 * the field groups are the record sections they belong to. Three lookups exist twice, as an
 * OrderedMap and as a CustomDictionary whose name ends in Data. Visit hands over only the
 * dictionary, so a new object filled by a visitor still has empty maps, and these must be rebuilt
 * before anything reads them.
 */
#pragma once
// A unit or placed battlefield item: costs, health and damage with their
// per-level maxima, attack and walking behaviour, special-item values, what
// the opponent needs to use it, air-attack values, sounds and render settings.
#include <string>
#include <vector>

#include "game/data/CostData.h"
#include "game/data/CustomDictionary.h"
#include "game/data/ItemRecord.h"
#include "game/data/OrderedMap.h"
#include "game/data/RenderData.h"
#include "game/data/ResourceItemData.h"

namespace Data {

// The initialisers below are what a new object holds before it is read or visited. Nothing here is
// guarded by a setter, so related fields stay consistent only if the code that writes them keeps
// them so.
class SceneItemData : public ItemRecord {
public:
    // "C"
    std::string name;
    std::string description;
    CostData cost;
    CostData hireCost;
    // Not passed to Visit; the pairs travel through hireRewardsData. Code that changes one of the
    // two has to change the other, or a visited copy will differ from this object.
    OrderedMap<int, int> hireRewards;
    CustomDictionary<int, int> hireRewardsData;
    // Nothing in this class ties the length of this list to gainResourceCounts, so compare both
    // sizes before pairing entries by index.
    std::vector<ResourceItemData> gainResources;
    std::vector<int> gainResourceCounts;
    int healthPoints = 0;
    // Stored independently of healthPoints, with no clamp between them; a change to one leaves the
    // other as it was. The same holds for attackRange and hitPoints with their maxima.
    int healthPointsMax = 0;
    bool isVehicle = false;
    bool isAirUnit = false;
    float initialShieldTime = 0.f;
    float guardDistance = 0.f;
    std::string dropSound;
    std::string walkSound;
    std::string deadSound;
    int morale = 0;
    float prepareTime = 0.f;
    float prepareTimeNew = 0.f;
    int unlockRank = 0;
    bool destroyAfterKill = false;
    bool isAttackableByGas = false;
    int bunchCount = 0;
    bool dragAndDrop = false;
    bool dragRangeFromFrontUnit = false;
    float entryTime = 0.f;

    // "A", "AB", "AN"
    std::vector<std::string> attackFXs;
    float attackRange = 0.f;
    float attackRangeMax = 0.f;
    std::string attackSound;
    float attackSoundVolume = 0.f;
    float attackStartTimeMin = 0.f;
    float attackStartTimeMax = 0.f;
    // Starts at -1 where the other counts start at 0, so an untouched object can be told from one
    // that was given zero cycles.
    int attackCycles = -1;
    // The in-memory half of a pair: Visit sees attackAffinityData only, so an entry added just
    // here is lost to a visitor.
    OrderedMap<int, int> attackAffinity;
    CustomDictionary<int, int> attackAffinityData;
    bool isProjectile = false;
    int linkedProjectile = 0;
    bool attackTrenchOnly = false;
    std::string analyticsEventName;
    int hitPoints = 0;
    int hitPointsMax = 0;
    float hitSpeed = 0.f;
    float hitTime = 0.f;
    float cooldownTime = 0.f;
    bool isTriggerItem = false;
    bool isAttackBuilding = false;
    bool isAttackableByUnits = false;
    bool inCoverAttack = false;
    bool runAndHit = false;
    float splashAttackRadius = 0.f;
    float splashAttackRadiusSpeed = 0.f;

    // "W"
    bool isWalkable = false;
    float speed = 0.f;
    bool avoidTrench = false;
    bool walkAboveTrench = false;

    // "SI"
    float specialItemDuration = 0.f;
    float radius = 0.f;
    float specialItemTime = 0.f;
    // Item ids and amounts are two separate lists. The class does not enforce equal lengths, so an
    // index valid in one must be checked against the other.
    std::vector<int> requiredItems;
    std::vector<int> numberOfItemsRequired;

    RenderData renderData;

    // "NPC"
    float npcPrepareTime = 0.f;
    int npcItemLimit = 0;
    float probablility = 0.f;
    int npcUnlockRank = 0;
    // Follows the same rule as hireRewards and attackAffinity: the dictionary below is the half
    // that Visit exposes.
    OrderedMap<int, int> npcUnitUpgrades;
    CustomDictionary<int, int> npcUnitUpgradesData;

    // "AAIR"
    float airHitSpeed = 0.f;
    int airWavesCount = 0;
    float airAttackWaitTime = 0.f;
    float airAttackRange = 0.f;
    float airSplashAttackRadius = 0.f;
    int airHitPoints = 0;

    void SetData(const nlohmann::ordered_json& itemData);
    // Resources that killing the unit yields, from "C" "gr", through the
    // configuration store's resource records (unknown ids are dropped).
    void SetGainResources(const nlohmann::ordered_json& data);
    void Init();

    // Calls v(key, field) once for each listed field, in a fixed order. The fields are passed as
    // non-const references, so one list serves visitors that read the object and visitors that
    // fill it. V must accept every field type used here, including CostData, RenderData, the
    // vectors and the dictionaries; a missing overload shows up when the template is instantiated.
    // A new field stays invisible to visitors until it gets a line here.
    template <class V>
    void Visit(V& v) {
        // Inherited from ItemRecord. It is the only base member passed on, so anything else the
        // base holds has to be restored by other means.
        v("itemId", itemId);
        v("name", name);
        v("description", description);
        v("cost", cost);
        v("hireCost", hireCost);
        // The dictionary goes out in place of hireRewards, and passing both would store the same
        // pairs twice.
        v("hireRewardsData", hireRewardsData);
        v("gainResources", gainResources);
        v("gainResourceCounts", gainResourceCounts);
        v("healthPoints", healthPoints);
        v("healthPointsMax", healthPointsMax);
        v("isVehicle", isVehicle);
        v("isAirUnit", isAirUnit);
        v("initialShieldTime", initialShieldTime);
        v("guardDistance", guardDistance);
        v("dropSound", dropSound);
        v("walkSound", walkSound);
        v("deadSound", deadSound);
        v("morale", morale);
        v("prepareTime", prepareTime);
        v("prepareTimeNew", prepareTimeNew);
        v("unlockRank", unlockRank);
        v("destroyAfterKill", destroyAfterKill);
        v("isAttackableByGas", isAttackableByGas);
        v("bunchCount", bunchCount);
        v("dragAndDrop", dragAndDrop);
        v("dragRangeFromFrontUnit", dragRangeFromFrontUnit);
        v("entryTime", entryTime);
        v("attackFXs", attackFXs);
        v("attackRange", attackRange);
        v("attackRangeMax", attackRangeMax);
        v("attackSound", attackSound);
        v("attackSoundVolume", attackSoundVolume);
        v("attackStartTimeMin", attackStartTimeMin);
        v("attackStartTimeMax", attackStartTimeMax);
        v("attackCycles", attackCycles);
        v("attackAffinityData", attackAffinityData);
        v("isProjectile", isProjectile);
        v("linkedProjectile", linkedProjectile);
        v("attackTrenchOnly", attackTrenchOnly);
        v("analyticsEventName", analyticsEventName);
        v("hitPoints", hitPoints);
        v("hitPointsMax", hitPointsMax);
        v("hitSpeed", hitSpeed);
        v("hitTime", hitTime);
        v("cooldownTime", cooldownTime);
        v("isTriggerItem", isTriggerItem);
        v("isAttackBuilding", isAttackBuilding);
        v("isAttackableByUnits", isAttackableByUnits);
        v("inCoverAttack", inCoverAttack);
        v("runAndHit", runAndHit);
        v("splashAttackRadius", splashAttackRadius);
        v("splashAttackRadiusSpeed", splashAttackRadiusSpeed);
        v("isWalkable", isWalkable);
        v("speed", speed);
        v("avoidTrench", avoidTrench);
        v("walkAboveTrench", walkAboveTrench);
        v("specialItemDuration", specialItemDuration);
        v("radius", radius);
        v("specialItemTime", specialItemTime);
        v("requiredItems", requiredItems);
        v("numberOfItemsRequired", numberOfItemsRequired);
        v("renderData", renderData);
        v("npcPrepareTime", npcPrepareTime);
        v("npcItemLimit", npcItemLimit);
        // The key matches the member name letter for letter. A visitor that looks values up by key
        // depends on this spelling, so changing it would orphan values stored under it.
        v("probablility", probablility);
        v("npcUnlockRank", npcUnlockRank);
        v("npcUnitUpgradesData", npcUnitUpgradesData);
        v("airHitSpeed", airHitSpeed);
        v("airWavesCount", airWavesCount);
        v("airAttackWaitTime", airAttackWaitTime);
        v("airAttackRange", airAttackRange);
        v("airSplashAttackRadius", airSplashAttackRadius);
        v("airHitPoints", airHitPoints);
    }
};

}  // namespace Data
