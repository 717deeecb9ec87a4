/*
 * Runs the enemy side of a battle on named repeating timers. Loading a mission fills the purse and
 * starts a refill tick and a decision tick; each decision draws a lane, walks its covers and
 * either orders a bunch out or tries to buy a new one. A purchase passes through the candidate
 * filter, one random pick and the payment, and then stamps the unit's cooldown, which the next
 * filter reads. Kill rewards feed the same two purses from outside the ticks. Random draws come
 * from the shared simulation generator, so adding or reordering a draw changes the choices that
 * follow.
 */
#include "game/battle/opponent/AIController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/common/UtilsCommon.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/ResourceItemData.h"
#include "game/data/SceneItemData.h"
#include "game/storage/LocalStore.h"
#include "game/storage/UnitRules.h"

using namespace SceneItemIds;

AIController* AIController::instance = nullptr;

namespace {
// The first two are resource ids and also the cost types that UseCost accepts; the third is the
// market list that supplies the deployable units.
constexpr int kCourage = 151, kRage = 152, kRoster = 159;
const Data::ResourceItemData* Resource(int id) {
    return Items::instance ? Items::instance->GetResourceItem(id) : nullptr;
}
std::vector<int> Roster() {
    const Data::MarketItemData* m = Items::instance ? Items::instance->GetMarketItem(kRoster) : nullptr;
    return m ? m->GetItems() : std::vector<int>{};
}
SceneItemWorld* World() { return SceneItemWorld::instance; }
}  // namespace

void AIController::Awake() {
    instance = this;
    // These names must match the strings passed to InvokeRepeating exactly, since the timers find
    // their method by name.
    RegisterInvokable("_RefillMoney", [this] { _RefillMoney(); });
    RegisterInvokable("MakeDecisionForEnemies", [this] { MakeDecisionForEnemies(); });
    RegisterInvokable("MakeDecisionForEnemiesForLiveMainMenu", [this] { MakeDecisionForEnemiesForLiveMainMenu(); });
    RegisterInvokable("MakeDecisionForUnitsForLiveMainMenu", [this] { MakeDecisionForUnitsForLiveMainMenu(); });
}

void AIController::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so destroying an old controller
    // does not disconnect a newer one.
    if (instance == this) instance = nullptr;
}

void AIController::OnMissionLoaded(bool includesInTutorial) {
    if (!BuildConfig::newAISystem || BuildConfig::noEnemyMode) return;
    SceneItemWorld* w = World();
    if (w && w->IsTutorialPlaying() && !includesInTutorial) return;
    const Data::ResourceItemData* courage = Resource(kCourage);
    // The purse starts at the initial count plus 400, raised by a fifth in whole numbers: an
    // initial count of 100 gives 500, then 500 + 100 = 600. The first refill clamps it to the
    // resource's maximum.
    const int c = (courage ? courage->initialCount : 0) + 400;
    currentCouragePoints = c + (20 * c) / 100;
    // Cooldowns from the previous mission must not hold back units in this one.
    droppedUnits.clear();
    // Each start adds one more set: a second one (the custom battle's play button
    // after the load) makes the opponent refill and decide twice as often.
    InvokeRepeating("_RefillMoney", 0, courage && courage->productionTime > 0 ? courage->productionTime : 1.0);
    if (w && w->IsLiveMainMenu()) {
        InvokeRepeating("MakeDecisionForEnemiesForLiveMainMenu", 2, 10);
        InvokeRepeating("MakeDecisionForUnitsForLiveMainMenu", 2, 10);
    } else {
        InvokeRepeating("MakeDecisionForEnemies", 2, (w && w->CurrentMission() == 1) ? 25 : 10);
    }
}

void AIController::UnloadMission() {
    if (BuildConfig::newAISystem) CancelInvoke();
}

void AIController::OnUnitKilled(SceneItemBaseCtrl& unit) {
    if (unit.itemData) OnUnitKilled(unit.isEnemy, *unit.itemData);
}

void AIController::OnUnitKilled(bool victimIsEnemy, const Data::SceneItemData& victim) {
    if (victimIsEnemy) return;
    // The two lists are read in pairs, so a surplus entry in the longer one is ignored: three
    // resources with two counts pay only the first two.
    const size_t n = std::min(victim.gainResources.size(), victim.gainResourceCounts.size());
    for (size_t i = 0; i < n; ++i) {
        const int id = victim.gainResources[i].itemId;
        if (id == kCourage) _GainCouragePointsFromUnit(victim.gainResourceCounts[i]);
        else if (id == kRage) _GainRagePointsFromUnit(victim.gainResourceCounts[i]);
    }
}

void AIController::_RefillMoney() {
    const Data::ResourceItemData* r = Resource(kCourage);
    if (!r) return;
    // The clamp also cuts down courage that starting funds or kill rewards have lifted above the
    // maximum.
    currentCouragePoints = std::clamp(currentCouragePoints + r->productionRate, 0, r->max);
}

void AIController::_GainCouragePointsFromUnit(int count) {
    // Courage from kills is banked until it reaches the threshold, then paid out whole. With a
    // threshold of 50, two rewards of 30 pay nothing at first and then 60, and the bank returns to
    // zero. Without Items the threshold is 0, so a reward is paid at once.
    rewardedCouragePoints += count;
    const int threshold = Items::instance ? Items::instance->moneyBonusThresholdLimit : 0;
    if (rewardedCouragePoints >= threshold) {
        currentCouragePoints += rewardedCouragePoints;
        rewardedCouragePoints = 0;
    }
}

void AIController::_GainRagePointsFromUnit(int count) {
    const Data::ResourceItemData* r = Resource(kRage);
    // Rage is capped as it is gained. With no record the upper bound is the new sum itself, which
    // means no cap.
    currentRagePoints = std::clamp(currentRagePoints + count, 0, r ? r->max : currentRagePoints + count);
}

std::vector<int> AIController::GetBunchesInCoverEnemy(int pathwayIndex, int coverIndex) {
    std::vector<int> out;
    SceneController* sc = SceneController::instance;
    if (!sc) return out;
    const auto& pool = sc->enemyUnitsPooler;
    for (int i = pool.Count() - 1; i >= 0; --i) {
        const SceneItemBaseCtrl* u = pool.At(i);
        if (!u || !u->IsLive() || u->pathwayIndex != pathwayIndex || u->currentCoverIndex != coverIndex) continue;
        if (std::find(out.begin(), out.end(), u->bunchId) == out.end()) out.push_back(u->bunchId);
    }
    return out;
}

void AIController::MakeDecisionForEnemies() {
    SceneItemWorld* w = World();
    if (!w) return;
    w->Refresh();
    auto& rnd = engine::Random::Sim();
    // The upper bound is exclusive, so the lane is 0, 1 or 2.
    const int lane = rnd.Range(0, 3);
    HandleSpecialCases();
    const int n = w->CoverCount(lane);
    // A lane without covers has nothing to send out, so the only choice is an even chance of
    // deploying.
    if (n == 0) {
        if (UtilsCommon::MakeRandomDecision(0.5f)) _CloneEnemies(lane);
        return;
    }
    bool deployed = false;
    // Walks from the highest cover index down. A cover with two or more bunches may release one; a
    // cover with fewer may trigger a deployment. With bunch counts 1, 0, 2 for covers 0 to 2,
    // cover 2 may release, cover 1 may deploy, and cover 0 gets a chance only if cover 1 did not.
    for (int cover = n - 1; cover >= 0; --cover) {
        const std::vector<int> bunches = GetBunchesInCoverEnemy(lane, cover);
        if (bunches.size() >= 2) {
            if (UtilsCommon::MakeRandomDecision(0.5f)) _OpenCoverForEnemyRandom(bunches);
        } else if (!deployed && UtilsCommon::MakeRandomDecision(0.5f)) {
            _CloneEnemies(lane);
            // Set even when _CloneEnemies returns false, so a failed purchase also uses up this
            // decision's attempt.
            deployed = true;  // a decision deploys at most once
        }
    }
}

std::vector<int> AIController::Candidates(int pathwayIndex) const {
    std::vector<int> out;
    const int wins = LocalStore::instance ? LocalStore::instance->GetWins(int(Data::LocationType::LOCATION_1)) : 0;
    for (int id : Roster()) {
        // These two units are opened by the player's wins at the first location and skip the lock
        // test that the others go through. With 20 wins the first is admitted and the second is
        // not.
        if (id == SNIPER) {
            if (wins < 15) continue;
        } else if (id == GHILLIE_MAN) {
            if (wins < 40) continue;
        } else if (UnitRules::IsItemLocked(id)) {
            continue;
        }
        if (!IsEnableUnit(id)) continue;
        out.push_back(id);
    }
    SceneItemWorld* w = World();
    const int n = w ? w->CoverCount(pathwayIndex) : 0;
    // The officer stays a candidate only while a live enemy bunch holds the lane's highest cover.
    if (GetBunchesInCoverEnemy(pathwayIndex, n - 1).empty())
        out.erase(std::remove(out.begin(), out.end(), OFFICER), out.end());
    return out;
}

bool AIController::_CloneEnemies(int pathwayIndex) {
    const std::vector<int> candidates = Candidates(pathwayIndex);
    if (candidates.empty()) return false;
    // One unit is drawn before its price is known. If it cannot be paid for, the attempt ends
    // without trying a cheaper one.
    const int itemId = candidates[size_t(engine::Random::Sim().Range(0, int(candidates.size())))];
    const Data::SceneItemData* rec = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (!rec || !UseCost(rec->cost.costType, rec->cost.cost)) return false;
    if (SceneController::instance) SceneController::instance->DropBunchEnemy(itemId, std::string(), pathwayIndex);
    // Stamped only after payment, so a refused purchase starts no cooldown.
    droppedUnits[itemId] = float(engine::Time::time());
    if (engine::Log::DebugEnabled())
        engine::Log::Debug("Opponent deploys " + std::to_string(itemId) + " on lane " + std::to_string(pathwayIndex) +
                           " (courage " + std::to_string(currentCouragePoints) + ", rage " +
                           std::to_string(currentRagePoints) + " left)");
    return true;
}

void AIController::_OpenCoverForEnemyRandom(const std::vector<int>& bunches) {
    // The empty test protects the index below, because a draw from an empty range has no valid
    // element.
    if (bunches.empty() || !SceneController::instance) return;
    SceneController::instance->OpenCoverForBunchEnemy(
        bunches[size_t(engine::Random::Sim().Range(0, int(bunches.size())))]);
}

void AIController::HandleSpecialCases() {
    const float now = float(engine::Time::realtimeSinceStartup());
    if (_lastTimeDroppedSpecialCase > 0 || now - _lastTimeDroppedSpecialCase < 5) return;
    SceneItemWorld* w = World();
    if (!w || w->CurrentMission() != 6) return;
    static constexpr int kUnits[] = {RIFLEMAN, OFFICER, ASSAULT_GUY};
    const int id = kUnits[engine::Random::Sim().Range(0, 3)];
    // This drop goes straight to the director on lane 0: it costs nothing, ignores the unit cap
    // and leaves the unit's cooldown untouched.
    if (SceneController::instance) SceneController::instance->DropBunchEnemy(id, std::string(), 0);
    _lastTimeDroppedSpecialCase = now;
}

bool AIController::IsEnableUnit(int itemId) const {
    auto it = droppedUnits.find(itemId);
    const Data::SceneItemData* rec = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    // A unit deployed at 100 with a prepareTime of 8 is refused at 105 and allowed again from 108.
    // One that has not been deployed this mission has no entry and passes.
    if (it != droppedUnits.end() && rec && float(engine::Time::time()) - it->second < rec->prepareTime) return false;
    return !IsMaxCountReachedEnemy(itemId);
}

bool AIController::IsMaxCountReachedEnemy(int unitId) const {
    const int count = SceneController::instance ? SceneController::instance->GetEnemyUnitCount(unitId) : 0;
    // Reaching the cap already blocks, so a maximum of 3 allows a purchase while two are counted,
    // and a maximum of 0 bars the unit.
    return count >= GetUnitMaxCount(unitId);
}

int AIController::GetUnitMaxCount(int unitId) const {
    if (!Items::instance) return 999;
    const int* max = Items::instance->maxCounts.Find(unitId);
    return max ? *max : 999;
}

// Takes the price from the matching purse only if it is covered in full; an exact match leaves 0.
// Any other cost type is refused, so such a unit is never deployed by purchase.
bool AIController::UseCost(int costType, int cost) {
    if (costType == kRage && currentRagePoints >= cost) {
        currentRagePoints -= cost;
        return true;
    }
    if (costType == kCourage && currentCouragePoints >= cost) {
        currentCouragePoints -= cost;
        return true;
    }
    return false;
}

void AIController::MakeDecisionForEnemiesForLiveMainMenu() {
    const std::vector<int> roster = Roster();
    if (roster.empty() || !SceneController::instance) return;
    // Behind the menu the choice skips locks, cooldowns, caps and costs, and the lane is fixed at
    // 1.
    const int id = roster[size_t(engine::Random::Sim().Range(0, int(roster.size())))];
    SceneController::instance->DropBunchEnemy(id, std::string(), 1);
}

void AIController::MakeDecisionForUnitsForLiveMainMenu() {
    const std::vector<int> roster = Roster();
    if (roster.empty() || !SceneController::instance) return;
    const int id = roster[size_t(engine::Random::Sim().Range(0, int(roster.size())))];
    SceneController::instance->DropBunchUnit(id, std::string(), true, 1);
}

void AIController::Update() {
    // Test keys: A one more decision cycle, B a rifle bunch on lane 2, C the last enemy bunch out of cover.
    using engine::Input;
    SceneItemWorld* w = World();
    if (Input::GetKeyDown('a') && !(w && w->IsTutorialPlaying())) {
        // This adds a further timer beside those already running, first firing after 2 and then
        // every 5.
        InvokeRepeating("MakeDecisionForEnemies", 2, 5);
    }
    if (Input::GetKeyDown('b') && SceneController::instance)
        SceneController::instance->DropBunchEnemy(RIFLEMAN, std::string(), 2);
    if (Input::GetKeyDown('c') && SceneController::instance)
        SceneController::instance->OpenCoverForBunchEnemy(SceneController::instance->lastEnemyBunchId);
}
