// The stage's older features: the enemy waves that play when the opponent
// decision maker is switched off, the time-out bursts, the supply truck, the
// linked boss, the dialogue routine, scenery, drawing orders and the opened
// trench lists.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/MissionItemData.h"
#include "game/data/SceneItemData.h"
#include "game/storage/LocalStore.h"
#include "game/storage/UnitRules.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Null before Items::instance is set, so callers test the result before reading a field.
const Data::SceneItemData* Record(int id) { return Items::instance ? Items::instance->GetSceneItemById(id) : nullptr; }

// Without a helper or an end point this yields the origin, which callers cannot tell from a real
// position; code that must know tests EndPoint itself, as _GetSpecialItemDropPosition does.
Vector3 EndPointOf(const WaypointsHelperCtrl* helper) {
    return helper && helper->EndPoint ? helper->EndPoint->transform().position() : Vector3{};
}

void SetOrder(GameObject* obj, int order) {
    if (!obj) return;
    if (auto* r = obj->GetComponent<engine::Renderer>()) r->sortingOrder = order;
}

void SetLocalZ(GameObject* obj, float z) {
    if (!obj) return;
    Vector3 p = obj->transform().localPosition();
    p.z = z;
    obj->transform().SetLocalPosition(p);
}

}  // namespace

// Returns the wave and boss state to that of a fresh battle. With the use times cleared, special
// items go through their half-length first wait again.
void StageItemBaseCtrl::_ResetLegacy() {
    _unitWaveCount = 0;
    _npcItemLastUsedTimes.clear();
    isTimedout = false;
    bossInited = false;
    const size_t n = size_t(FlatTrenchCount());
    // This size is the bound that both OpenTrenchForBunch methods check. A slot without a value
    // means the trench was never opened, which differs from a list that is empty.
    openedCoverBunchMapUser.assign(n, std::nullopt);
    openedCoverBunchMapEnemy.assign(n, std::nullopt);
}

// These items are aimed at the player's units instead of entering at the end point, begin with a
// part-spent preparation time, and are left out of the time-out bursts.
bool StageItemBaseCtrl::_IsSpecialItem(int itemId) {
    return itemId == 66 || itemId == 141 || itemId == 195 || itemId == 250;
}

// ---- Waves ----

void StageItemBaseCtrl::StartUnitWaves() {
    // Stopping the old routine first keeps two wave loops from running side by side. The wave
    // count is not reset here, so a restart goes on counting towards the mission's maximum.
    if (_waveRoutine) StopRoutine(_waveRoutine);
    _waveRoutine = StartRoutine(_UnitWaves());
}

// A boss takes precedence over the campaign mission as the source of level and difficulty. With
// neither, both stay 0 and a wave has 2 units.
int StageItemBaseCtrl::GetUnitsCountPerWave() const {
    const SceneController* director = SceneController::instance;
    int level = 0, d = 0;
    if (bossId != -1) {
        level = LocalStore::instance ? LocalStore::instance->GetBossLevel(bossId) : 0;
        const Data::MissionItemData* linked =
            Items::instance ? Items::instance->GetLinkedMissionItemFromBossId(bossId) : nullptr;
        d = linked ? int(linked->difficulty) : 0;
    } else if (director && director->currentMissionType == Data::MissionType::CAMPAIGN) {
        level = director->currentMission;
        d = missionData ? int(missionData->difficulty) : 0;
    }
    // The division is done in float so that ceil sees the fraction. Level 20 with difficulty 1
    // gives 20 / 18 + 2 = 3.11, rounded up to 4, plus 1 = 5 units; level 18 with difficulty 0
    // gives exactly 3.
    return d + int(std::ceil(float(level) / 18.f + 2));
}

// Seconds between waves, shrinking with level and difficulty: level 24 with difficulty 1 gives 15
// - 2 - 1 = 12. The result is not clamped and reaches 0 at level 180 with difficulty 0, so the
// caller has to cope with zero and negative values.
float StageItemBaseCtrl::GetWaveRepeatationTime() const {
    const SceneController* director = SceneController::instance;
    if (bossId != -1) {
        const float level = LocalStore::instance ? float(LocalStore::instance->GetBossLevel(bossId)) : 0.f;
        const Data::MissionItemData* linked =
            Items::instance ? Items::instance->GetLinkedMissionItemFromBossId(bossId) : nullptr;
        return 15 - level / 12 - (linked ? float(int(linked->difficulty)) : 0.f);
    }
    if (director && director->currentMissionType == Data::MissionType::CAMPAIGN)
        return 15 - float(director->currentMission) / 12 - (missionData ? float(int(missionData->difficulty)) : 0.f);
    return 15;
}

// Draws one kind at random by weight, or returns -1 when none may go. A successful draw also
// records the use time, so calling this is never a mere query: the kind's preparation time starts
// over even if the caller then drops nothing.
int StageItemBaseCtrl::_GetUsableAttackUnitId() {
    if (!Items::instance) return -1;
    const SceneController* director = SceneController::instance;
    const int rank = LocalStore::instance ? LocalStore::instance->currentRank() : 0;
    const float now = float(engine::Time::time());
    // Every kind the player's rank allows that may go now, as often as its weight.
    std::vector<int> weighted;
    for (int id : Items::instance->GetNPCList()) {
        const Data::SceneItemData* rec = Record(id);
        if (!rec || rec->npcUnlockRank > rank) continue;
        auto it = _npcItemLastUsedTimes.find(id);
        // A kind with no entry counts from time 0. An ordinary kind with a preparation time of 30
        // may therefore go at once when the clock already reads 100.
        float last = it == _npcItemLastUsedTimes.end() ? 0.f : it->second;
        if (last == 0 && _IsSpecialItem(id)) {
            // A special item first comes half its preparation time into the battle.
            last = now - rec->npcPrepareTime / 2;
            // Stored at once, because working it out anew on each call would leave the item half a
            // preparation time short for good. First looked at at time 100 with a preparation time
            // of 40, it gets 80 and is free from 120.
            _npcItemLastUsedTimes[id] = last;
        }
        if (now - last < rec->npcPrepareTime) continue;
        if (id == 66 && director && director->isGasAttackUser) continue;
        // A limit of 0 or less switches this check off.
        if (rec->npcItemLimit > 0 && director && director->GetEnemyUnitCount(id) >= rec->npcItemLimit) continue;
        // A probability of 0.5 adds 50 entries and 0.25 adds 25, so the first kind is drawn twice
        // as often. The product is cut to a whole number, so anything below 0.01 adds none and is
        // never drawn.
        weighted.insert(weighted.end(), size_t(std::max(0, int(rec->probablility * 100))), id);
    }
    if (weighted.empty()) return -1;
    const int kind = weighted[size_t(engine::Random::Sim().Range(0, int(weighted.size())))];
    // Waves and time-out bursts share this map, so a kind used by one is also held back for the
    // other.
    _npcItemLastUsedTimes[kind] = now;
    return kind;
}

// Adds up hit points and cruelness of the player's live units on foot within 1.0 of positionX.
// Around x = 5, units at 5.0 and 5.8 count and one at 6.5 does not.
float StageItemBaseCtrl::_GetEnemyWeightageAtPosition(float positionX, int forUnit) const {
    const SceneController* director = SceneController::instance;
    if (!director) return 0;
    const Data::SceneItemData* item = Record(forUnit);
    // Low enough to exclude nobody unless the item is bound to the front unit. Then units too far
    // left of that front are ignored: with the front at 20 and a radius of 6, those below 14. The
    // radius is taken from item 195 whichever item is asked about.
    float limitX = -1e30f;
    if (item && item->dragRangeFromFrontUnit)
        if (SceneItemBaseCtrl* front = director->GetFrontUnitEnemy()) {
            const Data::SceneItemData* gas = Record(195);
            limitX = front->transform().position().x - (gas ? gas->radius : 0.f);
        }
    float weight = 0;
    for (const auto& ref : director->userUnitsPooler.pooledItems) {
        const SceneItemBaseCtrl* u = ref.Get();
        if (!u || !u->IsLive() || !u->itemData || u->itemData->dragAndDrop || u->itemData->isVehicle) continue;
        const float x = u->transform().position().x;
        if (std::abs(x - positionX) > 1.0f || x < limitX) continue;
        weight += float(u->hitPoints + u->cruelness);
    }
    return weight;
}

// Tries the position of each live player unit as a target and keeps the one with the heaviest
// surroundings, then shifts it for some items and holds it short of the end point.
Vector3 StageItemBaseCtrl::_GetSpecialItemDropPosition(int forUnit) const {
    const SceneController* director = SceneController::instance;
    if (!director) return {};
    float best = 0;
    Vector3 at{};
    bool found = false;
    const auto& items = director->userUnitsPooler.pooledItems;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const SceneItemBaseCtrl* u = it->Get();
        if (!u || !u->IsLive()) continue;
        const float w = _GetEnemyWeightageAtPosition(u->transform().position().x, forUnit);
        // Since best starts at 0 and the test is strict, a spot of weight 0 is never chosen, and
        // on a tie the unit nearer the back of the pool list wins.
        if (w > best) {
            best = w;
            at = u->transform().position();
            found = true;
        }
    }
    // Nothing to aim at: the origin, which the waves read as "do not drop".
    if (!found) return {};
    if (forUnit == 250) at.x += 4.0f;
    else if (forUnit == 66) at.x += 2.5f;
    const Vector3 end = EndPointOf(WaypointsHelper.Get());
    // Applied after the shift, which may have carried the point too far: a target at 18 moved by 4
    // to 22, with the end point at 20, becomes 19.8.
    if (WaypointsHelper && WaypointsHelper->EndPoint && at.x >= end.x) at.x = end.x - 0.2f;
    return at;
}

engine::Routine StageItemBaseCtrl::_UnitWaves() {
    if (bossId != -1) co_await engine::WaitForSeconds(2);
    while (true) {
        // The controller is fetched again after each wait, since it may have gone while the
        // routine was suspended.
        SceneController* director = SceneController::instance;
        if (!director || !director->warStarted) co_return;
        // A maximum of -1 means waves without end.
        if (missionData && missionData->maximumWavesCount != -1 && _unitWaveCount >= missionData->maximumWavesCount)
            co_return;
        const int size = GetUnitsCountPerWave();
        for (int i = 0; i < size; ++i) {
            const int kind = _GetUsableAttackUnitId();
            // The slot is lost without a wait, so a wave in which nothing is ready passes within
            // one frame.
            if (kind == -1) continue;
            director = SceneController::instance;
            if (!director) co_return;
            if (_IsSpecialItem(kind)) {
                const Vector3 at = _GetSpecialItemDropPosition(kind);
                if ((std::abs(at.x) > 0.00001f || std::abs(at.y) > 0.00001f || std::abs(at.z) > 0.00001f) &&
                    director->DropEnemy(kind, at))
                    director->TallyDeploy(true);
            } else if (director->DropEnemy(kind, EndPointOf(WaypointsHelper.Get()))) {
                // Only drops that succeed are tallied, and the time-out bursts do not tally at
                // all.
                director->TallyDeploy(true);
            }
            co_await engine::WaitForSeconds(0.25);
        }
        // A wave always takes at least a frame, whatever the interval.
        const float interval = GetWaveRepeatationTime();
        if (interval > 0) co_await engine::WaitForSeconds(interval);
        else co_await engine::NextFrame{};
        // Counted after the interval, just before the check at the top. With a maximum of 3 the
        // check passes at 0, 1 and 2 and ends the routine at 3.
        ++_unitWaveCount;
    }
}

// ---- Time-out ----

void StageItemBaseCtrl::OnTimeout() {
    const SceneController* director = SceneController::instance;
    if (!director || director->warEnded) return;
    isTimedout = true;
    CallOverlay(BattleHooks::Get().overlayOnTimeout);
    StartTimeoutCatastrophe();
}

void StageItemBaseCtrl::StartTimeoutCatastrophe() {
    if (_timeoutRoutine) StopRoutine(_timeoutRoutine);
    _timeoutRoutine = StartRoutine(_TimeoutBursts());
}

// Five bursts of ten draws, so at most 50 units. A special kind is not dropped but still uses up
// its draw and the 0.15 second wait; a draw of -1 is skipped without waiting.
engine::Routine StageItemBaseCtrl::_TimeoutBursts() {
    for (int burst = 0; burst < 5; ++burst) {
        for (int i = 0; i < 10; ++i) {
            const int kind = _GetUsableAttackUnitId();
            if (kind == -1) continue;
            if (!_IsSpecialItem(kind))
                if (SceneController* director = SceneController::instance)
                    director->DropEnemy(kind, EndPointOf(WaypointsHelper.Get()));
            co_await engine::WaitForSeconds(0.15);
        }
        co_await engine::WaitForSeconds(4);
    }
}

// ---- The supply truck ----

void StageItemBaseCtrl::InstantiateTruck() {
    if (bossId != -1) return;
    StartRoutine(_Truck());
}

engine::Routine StageItemBaseCtrl::_Truck() {
    co_await engine::WaitForSeconds(2.5);
    SceneController* director = SceneController::instance;
    if (!director || !LocalStore::instance || !WaypointsHelper || !WaypointsHelper->StartPoint) co_return;
    Vector3 at = WaypointsHelper->StartPoint->transform().position();
    at.x += 0.5f;
    SceneItemBaseCtrl* unit =
        director->AddSceneItem(LocalStore::instance->GetSelectedTruck(), std::string(), false, at, 0);
    if (!unit) co_return;
    truck = unit;
    if (unit->RenderHelper) unit->RenderHelper->SetState(Data::State::WALK);
    // Copied by value, so that after the wait it can still be compared with whatever unit the
    // handle then leads to.
    const std::string id = unit->instanceId;
    co_await engine::WaitForSeconds(1.5);
    SceneItemBaseCtrl* t = truck.Get();
    if (!t || t->instanceId != id) co_return;  // the pooled unit serves another now
    if (t->RenderHelper) t->RenderHelper->SetState(Data::State::IDLE);
    // Losing the truck loses the battle. The handler looks the controller up when the truck is
    // killed and so holds no pointer that could go stale.
    t->OnItemKilledEvent.Add([] {
        if (SceneController::instance) SceneController::instance->Defeated();
    });
}

void StageItemBaseCtrl::ShakeTruck() {
    SceneItemBaseCtrl* t = truck.Get();
    if (!t || !t->RenderHelper) return;
    const Data::State state = t->RenderHelper->GetState();
    // A truck still driving in keeps its walk, and a wrecked one must not come back to life
    // through the shake.
    if (state == Data::State::WALK || state == Data::State::DESTROYED) return;
    StartRoutine(_ShakeTruck());
}

engine::Routine StageItemBaseCtrl::_ShakeTruck() {
    SceneItemBaseCtrl* t = truck.Get();
    if (!t || !t->RenderHelper) co_return;
    t->RenderHelper->SetState(Data::State::SHAKE);
    co_await engine::WaitForSeconds(1);
    t = truck.Get();
    // The truck may have been destroyed during the second of shaking; setting IDLE then would wipe
    // out the destroyed state.
    if (t && t->RenderHelper && t->RenderHelper->GetState() != Data::State::DESTROYED)
        t->RenderHelper->SetState(Data::State::IDLE);
}

// ---- The linked boss ----

void StageItemBaseCtrl::InstantiateLinkedBoss() {
    const SceneController* director = SceneController::instance;
    if (!director || director->currentMissionType != Data::MissionType::CAMPAIGN || !Items::instance) return;
    const int m = director->currentMission;
    // Development builds allow a boss in any mission above 10. Otherwise it must be above 200 and
    // a multiple of 5, so 205 and 210 qualify and 200 does not.
    const bool due = BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT ? m > 10 : m > 200 && m % 5 == 0;
    if (!due || bossInited) return;
    std::vector<int> candidates;
    if (const Data::MarketItemData* bosses = Items::instance->GetMarketItem(223))
        for (int id : bosses->GetItems())
            if (UnitRules::IsBossUnlocked(id)) candidates.push_back(id);
    if (candidates.empty()) return;
    // Must be set before InitBoss. From here on wave size and interval follow this boss's level,
    // because both test bossId before the campaign mission.
    bossId = candidates[size_t(engine::Random::Sim().Range(0, int(candidates.size())))];
    engine::Log::Debug("init boss");
    InitBoss();
    // Left false when no boss was unlocked, so a later call can try again.
    bossInited = true;
    CallOverlay(BattleHooks::Get().overlayShowBossScope);
}

// ---- Dialogues ----

SceneItemBaseCtrl* StageItemBaseCtrl::_PickDialogueUnit(bool enemy, int& counter) const {
    // Walks the pool from the back and returns the first fitting unit once the counter has reached
    // a random target, or else the last fitting one passed. Null means nobody fits.
    const SceneController* director = SceneController::instance;
    if (!director) return nullptr;
    const int target = engine::Random::Fx().Range(0, 15);
    SceneItemBaseCtrl* last = nullptr;
    const auto& items = (enemy ? director->enemyUnitsPooler : director->userUnitsPooler).pooledItems;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        SceneItemBaseCtrl* u = it->Get();
        // Unfit entries count too: with a target of 3, the third entry is taken if it fits,
        // otherwise the next one that does.
        ++counter;
        if (!u || !u->IsLive() || !u->itemData || !u->itemData->runAndHit || u->itemData->isVehicle ||
            u->itemData->dragAndDrop)
            continue;
        last = u;
        if (counter >= target) return u;
    }
    return last;
}

engine::Routine StageItemBaseCtrl::_UnitDialogues() {
    engine::Random& fx = engine::Random::Fx();
    co_await engine::WaitForSeconds(fx.Range(8.f, 15.f));
    while (SceneController::instance && SceneController::instance->warStarted) {
        // Shared by both picks of a round, so the enemy pick goes on from the player's count.
        // After 12 entries there, any target up to 13 is met at the first fitting enemy unit.
        int counter = 0;
        if (SceneItemBaseCtrl* u = _PickDialogueUnit(false, counter))
            CallOverlay(BattleHooks::Get().overlayShowDialogue, *u);
        co_await engine::WaitForSeconds(fx.Range(5.f, 8.f));
        if (SceneItemBaseCtrl* u = _PickDialogueUnit(true, counter))
            CallOverlay(BattleHooks::Get().overlayShowDialogue, *u);
        co_await engine::WaitForSeconds(fx.Range(30.f, 40.f));
    }
}

// ---- Scenery and drawing orders ----

void StageItemBaseCtrl::FillObjects() {
    if (sceneObjects.empty() || !WaypointsHelper || !WaypointsHelper->StartPoint || !WaypointsHelper->EndPoint) return;
    GameObject* parent = gameObject()->Find("Content/Art");
    if (!parent) parent = Art ? Art.Get() : gameObject();
    const Vector3 start = WaypointsHelper->StartPoint->transform().position();
    const float endX = WaypointsHelper->EndPoint->transform().position().x;
    engine::Random& fx = engine::Random::Fx();
    for (float x = start.x; x < endX;) {
        // Advanced before anything can be skipped, so a name without a template cannot stall the
        // loop. The first object stands 3 to 6 units from the start, and the last may stand up to
        // 6 past the end.
        x += fx.Range(3.f, 6.f);
        const std::string& name = sceneObjects[size_t(fx.Range(0, int(sceneObjects.size())))];
        GameObject* obj = engine::Templates::Instantiate(name, parent, true);
        if (!obj) continue;
        obj->SetName(name);
        obj->transform().SetPosition({x, start.y + fx.Range(-0.4f, 0.f), -0.1f});
    }
}

void StageItemBaseCtrl::ResetSortingOrders() {
    GameObject* root = gameObject();
    SetOrder(root->FindDeep("Platform"), 0);
    // Trenches must be numbered from 1 without gaps, as the search ends at the first missing
    // number: with Trench1, Trench2 and Trench4, the last is not reached.
    for (int n = 1;; ++n) {
        GameObject* trench = root->FindDeep("Trench" + std::to_string(n));
        if (!trench) break;
        SetOrder(trench, 0);
        SetLocalZ(trench, -0.2f);
        if (GameObject* bags = trench->Find("SandBags")) {
            SetOrder(bags, 0);
            SetLocalZ(bags, -0.1f);
            SetOrder(bags->Find("SandBags"), 0);
        }
    }
    if (GameObject* hills = root->FindDeep("TerrainSmallHills")) {
        SetOrder(hills, 0);
        SetLocalZ(hills, -0.1f);
    }
}

// ---- Opened trenches ----

void StageItemBaseCtrl::OpenTrenchForBunchUser(int pathwayIndex, int trenchIndex, int bunchId) {
    // An index out of range drops the whole call, including the removal from the trench below.
    if (trenchIndex < 0 || trenchIndex >= int(openedCoverBunchMapUser.size())) return;
    auto& list = openedCoverBunchMapUser[size_t(trenchIndex)];
    // The list comes into being with the first opening; ids are then appended without a check for
    // duplicates.
    if (!list) list.emplace();
    list->push_back(bunchId);
    RemoveBunchFromTrench(pathwayIndex, bunchId, trenchIndex);
}

void StageItemBaseCtrl::OpenTrenchForBunchEnemy(int pathwayIndex, int trenchIndex, int bunchId) {
    // The enemy's counterpart, with its own map and its own removal method; a change to the rules
    // of one side usually belongs in both.
    if (trenchIndex < 0 || trenchIndex >= int(openedCoverBunchMapEnemy.size())) return;
    auto& list = openedCoverBunchMapEnemy[size_t(trenchIndex)];
    if (!list) list.emplace();
    list->push_back(bunchId);
    RemoveBunchFromTrenchEnemy(pathwayIndex, bunchId, trenchIndex);
}
