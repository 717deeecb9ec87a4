/*
 * Builds the field of one battle and keeps the state of its trenches: how far each side has come,
 * which bunches hold a place, and which trenches are open. SetMissionData comes first, because it
 * creates the lanes that Init measures its slot tables by; OnMissionLoaded then drops the
 * garrisons and the boss onto them. During the battle, arrivals and deaths are reported here and
 * move the fronts and the slot lists, with the director and the overlay told where it concerns
 * them. Numbers of living units are not stored but counted from the director's pools on request.
 */
#include "game/battle/stage/StageItemBaseCtrl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/battle/decor/RainItemCtrl.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/stage/CoverItemCtrl.h"
#include "game/battle/stage/StageMultiplayerHelperCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/data/BossItemData.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/MissionConfigData.h"
#include "game/data/MissionItemData.h"
#include "game/data/SceneItemData.h"
#include "game/data/Utils.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Walks a side's pool from its last unit to its first, live units only.
template <typename F>
void ForEachLive(bool enemy, F&& f) {
    // The callback runs in the middle of the walk, so it must not add to or remove from the pool's
    // list. Without a director nothing is visited, and the counts built on this come out as 0.
    SceneController* director = SceneController::instance;
    if (!director) return;
    const auto& items = (enemy ? director->enemyUnitsPooler : director->userUnitsPooler).pooledItems;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        SceneItemBaseCtrl* unit = it->Get();
        if (unit && unit->IsLive()) f(*unit);
    }
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Moves an object along the field and keeps its height and depth.
void SetX(GameObject* obj, float x) {
    if (!obj) return;
    Vector3 p = obj->transform().position();
    p.x = x;
    obj->transform().SetPosition(p);
}

}  // namespace

// ---- Set-up ----

void StageItemBaseCtrl::SetMissionData(const Data::MissionItemData* data, int layoutMission) {
    missionData = data;
    // A negative layout number asks for no config. The stage then keeps its own lanes, unless the
    // custom battle below generates some.
    missionConfig = Items::instance && layoutMission >= 0 ? Items::instance->GetMissionConfig(layoutMission) : nullptr;
    const SceneController* loading = SceneController::instance;
    if (!missionConfig && layoutMission == SceneController::kCustomMission && loading &&
        loading->currentMissionType == Data::MissionType::CUSTOM) {
        // The player's trench count shapes the custom battle's field.
        generatedLayout = std::make_shared<Data::MissionConfigData>();
        // The helper's own trench count goes before the director's, which is used when the stage
        // has no helper.
        const int trenches = WaypointsHelper ? WaypointsHelper->GetTrenchCount() : loading->trenchCount;
        generatedLayout->raw1 = WaypointsHelperCtrl::GeneratedLaneLine(trenches, 0);
        generatedLayout->raw2 = WaypointsHelperCtrl::GeneratedLaneLine(trenches, 1);
        generatedLayout->raw3 = WaypointsHelperCtrl::GeneratedLaneLine(trenches, 2);
        // missionConfig is a bare pointer into generatedLayout, which owns the data. The helper
        // receives the same pointer, so the layout must live as long as either is used.
        missionConfig = generatedLayout.get();
    }
    // The garrison counts and the flags below are taken from the finished lanes, so the lanes have
    // to be built first.
    CreateWaypointsAndObstacles();
    // The campaign stage places the garrisons that the mission asks for, one count
    // per trench slot of the field.
    if (fillStationaryFromMission && data) {
        // Starts from one zero per trench, so a mission with fewer entries leaves the rest empty:
        // five trenches and three entries give three counts and two zeros. Entries past the last
        // trench are ignored.
        stationaryUnitCounts.assign(size_t(FlatTrenchCount()), 0);
        for (size_t k = 0; k < stationaryUnitCounts.size() && k < data->trenchUnitsDataList.size(); ++k)
            if (const auto& slot = data->trenchUnitsDataList[k]) stationaryUnitCounts[k] = slot->stationaryCount;
    }

    WaypointsHelperCtrl* helper = WaypointsHelper.Get();
    // The flags stand by the ends of the middle lane, a little inside the field: a lane from -10
    // to 20 puts the user's flag at -9.2 and the enemy's at 18.7.
    const auto* lane1 = helper ? helper->GetPathway(1) : nullptr;
    if (lane1 && lane1->StartPoint && FlagUser)
        SetX(FlagUser.Get(), lane1->StartPoint->transform().position().x + 0.8f);
    if (lane1 && lane1->EndPoint && FlagEnemy) SetX(FlagEnemy.Get(), lane1->EndPoint->transform().position().x - 1.3f);

    SceneController* director = SceneController::instance;
    const int mission = director ? director->currentMission : 0;
    const Data::LocationType location =
        Items::instance ? Items::instance->GetLocationType(mission) : Data::LocationType::LOCATION_1;
    const bool custom = director && director->currentMissionType == Data::MissionType::CUSTOM;
    const bool menu = director && director->currentMissionType == Data::MissionType::LIVE_MAIN_MENU;
    if (FlagEnemy)
        FlagEnemy->SetActive(
            !menu && (location == Data::LocationType::LOCATION_1 || location == Data::LocationType::SOMME || custom));
    if (FlagTurkey) FlagTurkey->SetActive(!menu && location == Data::LocationType::DDAY);
    // The user's flag is hidden for the menu battle; in other battles its state is not touched
    // here.
    if (FlagUser && menu) FlagUser->SetActive(false);
    EnableTutorialPaths(false);
}

void StageItemBaseCtrl::CreateWaypointsAndObstacles() {
    WaypointsHelperCtrl* helper = WaypointsHelper.Get();
    if (!helper) return;
    // The helper builds from these three values, so they are handed over before
    // CreateWaypointsAndTrenches.
    helper->missionConfig = missionConfig;
    helper->CameraClampLeft = CameraClampLeft;
    helper->CameraClampRight = CameraClampRight;
    // The stage's own lane art gives way to configured lanes. Without a config it stays.
    if (missionConfig && ownLanesArt) {
        ownLanesArt->SetActive(false);
        engine::Destroy(ownLanesArt.Get());
        ownLanesArt.Reset();
    }
    helper->CreateWaypointsAndTrenches();
    FitFlatWaypoints();
}

// Makes the helper's single, laneless path follow lane 0, for the code that reads just one start,
// one end and one row of trenches. If lane 0 has no points or lacks an end, the helper keeps what
// it had.
void StageItemBaseCtrl::FitFlatWaypoints() {
    WaypointsHelperCtrl* helper = WaypointsHelper.Get();
    if (!helper) return;
    const auto& lane = helper->Pathways[0];
    if (lane.Points.empty() || !lane.StartPoint || !lane.EndPoint) return;
    if (helper->StartPoint) helper->StartPoint->transform().SetPosition(lane.StartPoint->transform().position());
    if (helper->EndPoint) helper->EndPoint->transform().SetPosition(lane.EndPoint->transform().position());
    helper->Points = lane.Points;
    // The field's trench row is lane 0's trenches: the fronts, the guard lines and
    // the garrisons count the trenches that are there (a slot past the lane's end
    // would put the enemy's guard line and garrisons off the field).
    // A generated field may have none at all.
    if (!lane.Covers.empty() || generatedLayout) helper->Trenches = lane.Covers;
}

int StageItemBaseCtrl::FlatTrenchCount() const { return WaypointsHelper ? int(WaypointsHelper->Trenches.size()) : 0; }

// Resets what a battle changes. It relies on the lanes being complete, since both the enemy's
// front and the slot tables are sized from them.
void StageItemBaseCtrl::Init() {
    if (SceneController::instance) SceneController::instance->ActivateStageItemBG(nullptr);
    if (CameraController::instance)
        CameraController::instance->SetClamps(CameraClampLeft.Get(), CameraClampRight.Get());
    // Both fronts begin outside the row: with five trenches the user's is -1 and the enemy's is 5.
    // The user's rises and the enemy's falls as units arrive.
    occuppiedCover = -1;
    occuppiedCoverEnemy = FlatTrenchCount();
    // The ten marks exist just for a mission with trenches to hold; otherwise
    // SetFinishHoldTimeForTrench has nothing to write to.
    if (missionData && !missionData->holdingTrenches.empty()) finishedHoldingTrenches = std::array<bool, 10>{};
    FillArtItems();
    for (int i = 0; i < 3; ++i) {
        _unlockedCovers[size_t(i)].clear();
        _temporaryUnlockedTrenches[size_t(i)].clear();
        const auto* lane = WaypointsHelper ? WaypointsHelper->GetPathway(i) : nullptr;
        const size_t n = lane ? lane->Covers.size() : 0;
        // An empty optional means that no bunch has been entered in this trench yet; _AddBunch
        // makes the list when the first one comes.
        trenchSlotsUser[size_t(i)].assign(n, std::nullopt);
        trenchSlotsEnemy[size_t(i)].assign(n, std::nullopt);
    }
    _temporaryUnlockedTrenchesEnemy.clear();
    _ResetLegacy();
}

void StageItemBaseCtrl::FillArtItems() {
    if (!missionConfig || !WaypointsHelper) return;
    // Without trench items of its own the stage's trench row is lane 0's art,
    // which follows its trench when the custom battle's editor moves one.
    const bool laneArtIsTrenchRow = trenchItems.empty();
    for (int i = 0; i < 3; ++i) {
        // Each C in a lane's line is a trench, and the character after it picks the art, counted
        // from 1: C3 shows type index 2. A C at the end of the line gives 0, thus index -1, which
        // shows no art.
        const std::string* line = WaypointsHelperCtrl::LaneLine(*missionConfig, i);
        const auto* lane = WaypointsHelper->GetPathway(i);
        if (!line || !lane) continue;
        size_t j = 0;
        for (size_t c = 0; c < line->size(); ++c) {
            if ((*line)[c] != 'C') continue;
            const int d = c + 1 < line->size() ? Utils::ParseStringToInt(line->substr(c + 1, 1)) : 0;
            if (j < lane->Covers.size() && lane->Covers[j]) {
                GameObject* art =
                    engine::Templates::Instantiate(CoverItemPrefab, Art.Get() ? Art.Get() : gameObject(), true);
                if (art) {
                    art->transform().SetPosition(lane->Covers[j]->transform().position());
                    if (auto* cover = art->GetComponent<CoverItemCtrl>()) {
                        cover->SetData(d - 1);
                        cover->SetSortingOrder();
                    }
                    coverItems.emplace_back(art);
                    // The flag was set before the loop, because this very line fills trenchItems
                    // and a later test would stop after the first trench.
                    if (i == 0 && laneArtIsTrenchRow) trenchItems.emplace_back(art);
                }
            }
            // Counts trenches in the line, not art made, so a missing cover does not shift the
            // following ones onto the wrong trench.
            ++j;
        }
    }
}

// During the tutorial neither the garrisons nor the boss are placed from here.
void StageItemBaseCtrl::OnMissionLoaded() {
    if (BattleHooks::Get().TutorialPlaying()) return;
    InitUnits();
    InitBoss();
}

// Fills the trenches from stationaryUnitCounts. The eligible units are collected first, and each
// place then gets its own draw, so one garrison can mix types or repeat one.
void StageItemBaseCtrl::InitUnits() {
    if (BuildConfig::noEnemyMode || !missionData || !Items::instance || !SceneController::instance) return;
    // Without the opponent decision maker the stage sends the enemies in waves.
    if (!BuildConfig::newAISystem) StartUnitWaves();
    SceneController& director = *SceneController::instance;
    std::vector<int> candidates;
    if (const Data::MarketItemData* market = Items::instance->GetMarketItem(159))
        for (int id : market->GetItems()) {
            const Data::SceneItemData* unit = Items::instance->GetSceneItemById(id);
            // A garrison holds its trench and can be sent on from it: no drag-and-drop
            // item, no fort, and nothing without health such as a gas cloud.
            if (unit && !unit->dragAndDrop && unit->isWalkable && unit->healthPoints > 0 &&
                unit->unlockRank <= director.currentMission)
                candidates.push_back(id);
        }
    // An empty list has to stop here, since the draw below needs at least one unit to pick from.
    if (candidates.empty() || !WaypointsHelper) return;
    const auto& trenches = WaypointsHelper->Trenches;
    for (int k = 0; k < int(stationaryUnitCounts.size()) && k < int(trenches.size()); ++k) {
        for (int n = 0; n < stationaryUnitCounts[size_t(k)]; ++n) {
            // Drawn before the trench is tested, so a missing trench uses up as many numbers of
            // Random::Sim as a present one.
            const int id = candidates[size_t(engine::Random::Sim().Range(0, int(candidates.size())))];
            if (!trenches[size_t(k)]) continue;
            SceneItemBaseCtrl* unit = director.DropEnemy(id, trenches[size_t(k)]->transform().position());
            if (!unit) continue;
            // The unit is dropped right at its trench and told that it has arrived, so it takes
            // trench k as its cover without walking there.
            unit->OnEnemyUnitReacheCover(k);
            unit->guardPositionReached = true;
        }
    }
}

// A bossId of -1 stands for a battle without a boss. The boss goes to BossPosition if the stage
// has one, else 0.8 in front of the field's end, and to the origin if neither exists.
void StageItemBaseCtrl::InitBoss() {
    if (bossId == -1 || !Items::instance || !SceneController::instance) return;
    Vector3 pos{};
    if (BossPosition) pos = BossPosition->transform().position();
    else if (WaypointsHelper && WaypointsHelper->EndPoint) {
        pos = WaypointsHelper->EndPoint->transform().position();
        pos.x -= 0.8f;
    }
    const Data::BossItemData* boss = Items::instance->GetBossItem(bossId);
    if (!boss) return;
    SceneController& director = *SceneController::instance;
    SceneItemBaseCtrl* unit = director.DropEnemy(boss->linkedUnit, pos);
    if (!unit) return;
    // The boss takes the lane it stands on (in front of the flag: the middle one),
    // so that its guns reach all three lanes; it rolls in along that lane.
    if (const int lane = director.LaneForTap(pos.y); lane != unit->pathwayIndex) {
        // The walk is stopped before the lane changes and begun again afterwards, so that it is
        // not carried on along the old lane. The position is set anew in between, to keep the boss
        // at its chosen place.
        if (unit->WalkHelper) unit->WalkHelper->StopWalk();
        unit->pathwayIndex = lane;
        unit->SetPosition(pos);
        if (unit->WalkHelper) unit->WalkHelper->StartWalk();
    }
    if (unit->RenderHelper) unit->RenderHelper->SetState(Data::State::IDLE);
    CallOverlay(BattleHooks::Get().overlayBindBossHealthBar, *unit);
}

// Stopping the routines also ends the pending trench closings. Their entries can stay in the
// temporary lists until Init clears them.
void StageItemBaseCtrl::OnMissionUnloaded() {
    StopAllRoutines();
    // The engine may already be gone at shutdown; the handle is cleared in either case.
    if (timeoutTimer && engine::Engine::TryCurrent()) engine::Engine::Current().scheduler().CancelTimer(timeoutTimer);
    timeoutTimer = {};
}

void StageItemBaseCtrl::OnDestroy() {
    // The helper is released while it still exists, and destroyed after that.
    if (MultiplayerHelper) MultiplayerHelper->Release();
    MultiplayerHelper.reset();
}

void StageItemBaseCtrl::InitMultiplayer(const std::string& room, const Data::UserData& user,
                                        const Data::UserData& opponent) {
    MultiplayerHelper = std::make_unique<StageMultiplayerHelperCtrl>(room, user, opponent);
}

engine::GameObject* StageItemBaseCtrl::StartRain() {
    GameObject* rain = CreateDynamicItem(RainItemCtrl::kTemplate);
    if (!rain) return nullptr;
    rain->transform().SetLocalPosition({0, 0, 0});
    if (auto* layer = rain->GetComponent<RainItemCtrl>()) layer->Init();
    return rain;
}

void StageItemBaseCtrl::EnableTutorialPaths(bool isEnable) {
    for (auto& path : TutorialPaths)
        if (path) path->SetActive(isEnable);
}

// Art and trenches are matched by their place in the row, so both lists must keep the same order.
// The shorter one sets the limit.
void StageItemBaseCtrl::RefreshTrenchPositions() {
    if (!WaypointsHelper) return;
    const auto& trenches = WaypointsHelper->Trenches;
    for (size_t k = 0; k < trenchItems.size() && k < trenches.size(); ++k)
        if (trenchItems[k] && trenches[k]) {
            // The item keeps its own depth (its drawing order).
            Vector3 p = trenches[k]->transform().position();
            p.z = trenchItems[k]->transform().position().z;
            trenchItems[k]->transform().SetPosition(p);
        }
}

// The director translates the item's name into a template name; an empty answer means there is
// nothing to create. The new object hangs under Art, or under the stage itself if it has none.
GameObject* StageItemBaseCtrl::CreateDynamicItem(const std::string& itemName) {
    if (!SceneController::instance) return nullptr;
    const std::string name = SceneController::instance->GetDynamicsItemPrefabByName(itemName);
    if (name.empty()) return nullptr;
    return engine::Templates::Instantiate(name, Art.Get() ? Art.Get() : gameObject(), true);
}

// The limit of 10 is the size of the array made in Init; the two have to change together.
void StageItemBaseCtrl::SetFinishHoldTimeForTrench(int trenchIndex) {
    if (finishedHoldingTrenches && trenchIndex >= 0 && trenchIndex < 10)
        (*finishedHoldingTrenches)[size_t(trenchIndex)] = true;
}

// ---- Trenches and fronts ----

StageItemBaseCtrl::Slots* StageItemBaseCtrl::_SlotsOf(bool enemy, int p) {
    // There are three lanes, 0 to 2. Another number gives null, which the callers below treat as a
    // trench without bunches.
    if (p < 0 || p > 2) return nullptr;
    return &(enemy ? trenchSlotsEnemy : trenchSlotsUser)[size_t(p)];
}

const StageItemBaseCtrl::Slots* StageItemBaseCtrl::_SlotsOf(bool enemy, int p) const {
    if (p < 0 || p > 2) return nullptr;
    return &(enemy ? trenchSlotsEnemy : trenchSlotsUser)[size_t(p)];
}

// True means that the list has changed: a bunch already present or a trench out of range gives
// false. The limit of kMaxBunchesInTrench is not applied here, so callers check it first.
bool StageItemBaseCtrl::_AddBunch(bool enemy, int p, int bunchId, int t) {
    Slots* slots = _SlotsOf(enemy, p);
    if (!slots || t < 0 || t >= int(slots->size())) return false;
    auto& slot = (*slots)[size_t(t)];
    if (!slot) slot.emplace();
    if (Contains(*slot, bunchId)) return false;
    slot->push_back(bunchId);
    return true;
}

// When its last bunch goes the list stays, empty. GetBunchIdsInTrench can therefore return an
// empty list as well as null.
void StageItemBaseCtrl::_RemoveBunch(bool enemy, int p, int bunchId, int t) {
    Slots* slots = _SlotsOf(enemy, p);
    if (!slots || t < 0 || t >= int(slots->size()) || !(*slots)[size_t(t)]) return;
    auto& list = *(*slots)[size_t(t)];
    list.erase(std::remove(list.begin(), list.end(), bunchId), list.end());
}

bool StageItemBaseCtrl::_Contains(bool enemy, int p, int bunchId, int t) const {
    const Slots* slots = _SlotsOf(enemy, p);
    if (!slots || t < 0 || t >= int(slots->size()) || !(*slots)[size_t(t)]) return false;
    return Contains(*(*slots)[size_t(t)], bunchId);
}

// Counts bunches, not soldiers; GetUnitsCount does the latter.
int StageItemBaseCtrl::_Count(bool enemy, int p, int t) const {
    const Slots* slots = _SlotsOf(enemy, p);
    if (!slots || t < 0 || t >= int(slots->size()) || !(*slots)[size_t(t)]) return 0;
    return int((*slots)[size_t(t)]->size());
}

bool StageItemBaseCtrl::AddBunchToTrench(int p, int b, int t) { return _AddBunch(false, p, b, t); }
bool StageItemBaseCtrl::AddBunchToTrenchEnemy(int p, int b, int t) { return _AddBunch(true, p, b, t); }
void StageItemBaseCtrl::RemoveBunchFromTrench(int p, int b, int t) { _RemoveBunch(false, p, b, t); }
void StageItemBaseCtrl::RemoveBunchFromTrenchEnemy(int p, int b, int t) { _RemoveBunch(true, p, b, t); }
bool StageItemBaseCtrl::IsTrenchContainsBunch(int p, int b, int t) const { return _Contains(false, p, b, t); }
bool StageItemBaseCtrl::IsTrenchContainsBunchEnemy(int p, int b, int t) const { return _Contains(true, p, b, t); }
int StageItemBaseCtrl::GetBunchCountInTrench(int p, int t) const { return _Count(false, p, t); }
int StageItemBaseCtrl::GetBunchCountInTrenchEnemy(int p, int t) const { return _Count(true, p, t); }

// Looks at lane 0 alone. The pointer leads into the slot table, so it must not be kept past Init,
// which rebuilds the table.
const std::vector<int>* StageItemBaseCtrl::GetBunchIdsInTrench(int t) const {
    const Slots& s = trenchSlotsUser[0];
    return t >= 0 && t < int(s.size()) && s[size_t(t)] ? &*s[size_t(t)] : nullptr;
}

const std::vector<int>* StageItemBaseCtrl::GetBunchIdsInTrenchEnemy(int t) const {
    const Slots& s = trenchSlotsEnemy[0];
    return t >= 0 && t < int(s.size()) && s[size_t(t)] ? &*s[size_t(t)] : nullptr;
}

void StageItemBaseCtrl::OnUserUnitReachedCover(SceneItemBaseCtrl& unit) { _ReachedCover(unit, false); }
void StageItemBaseCtrl::OnEnemyUnitReachedCover(SceneItemBaseCtrl& unit) { _ReachedCover(unit, true); }

// Moves the front forward if needed, then gives the unit's bunch its place. The user's front moves
// for a higher index, the enemy's for a lower one: with the user at 1, reaching 2 moves it and
// reaching 0 does not.
void StageItemBaseCtrl::_ReachedCover(SceneItemBaseCtrl& unit, bool enemy) {
    SceneController* director = SceneController::instance;
    if (director && director->warEnded) return;
    const int t = unit.currentCoverIndex, p = unit.pathwayIndex;
    if (!enemy) {
        CallHook(BattleHooks::Get().uiOnUnitReachedTrench, unit);
        if (t > occuppiedCover) OnOccuppiedNewTrench(t);
    } else if (t < occuppiedCoverEnemy) {
        OnOccuppiedNewCoverEnemy(t);
    }
    // The first unit of a bunch to arrive takes the place for the whole bunch, and those behind it
    // stop here. A negative id means that the unit has no bunch.
    if (unit.bunchId < 0 || _Contains(enemy, p, unit.bunchId, t)) return;
    // In a full trench the bunch gets no place; the director is asked to open the trench for it
    // instead.
    if (_Count(enemy, p, t) < kMaxBunchesInTrench) {
        if (_AddBunch(enemy, p, unit.bunchId, t) && !enemy)
            CallOverlay(BattleHooks::Get().overlayRefreshTrenchActionButtons);
    } else if (director) {
        if (enemy) director->OpenTrenchEnemyForBunch(p, t, unit.bunchId);
        else director->OpenTrenchUserForBunch(p, t, unit.bunchId);
    }
}

// A bunch that leaves a trench alive keeps its place there; the place is freed
// when the bunch's last unit dies in that trench.
void StageItemBaseCtrl::OnUserUnitLeftCover(SceneItemBaseCtrl&) {}
void StageItemBaseCtrl::OnEnemyUnitLeftCover(SceneItemBaseCtrl&) {}

// Looks for survivors of the bunch anywhere on the field, not just in this trench, and one is
// enough to keep the place.
void StageItemBaseCtrl::_LeftOrDied(SceneItemBaseCtrl& unit, bool enemy) {
    if (unit.bunchId < 0) return;
    const int t = unit.currentCoverIndex, p = unit.pathwayIndex;
    if (!_Contains(enemy, p, unit.bunchId, t)) return;
    bool gone = true;
    ForEachLive(enemy, [&](SceneItemBaseCtrl& u) {
        // The unit being reported may still count as live at this moment, so it is left out by
        // address.
        if (&u != &unit && u.bunchId == unit.bunchId) gone = false;
    });
    if (!gone) return;
    _RemoveBunch(enemy, p, unit.bunchId, t);
    if (!enemy) CallOverlay(BattleHooks::Get().overlayRefreshTrenchActionButtons);
}

void StageItemBaseCtrl::OnOccuppiedNewTrench(int t) {
    // Stored before the units are told, so that they find the new front if they ask for it.
    occuppiedCover = t;
    ForEachLive(false, [](SceneItemBaseCtrl& u) { u.OnOccuppiedNewCover(); });
}

void StageItemBaseCtrl::OnOccuppiedNewCoverEnemy(int t) {
    occuppiedCoverEnemy = t;
    // The front is recorded in all battles, but the enemy's units are told of it in multiplayer
    // alone.
    if (SceneController::instance && SceneController::instance->isOnMultiplayerMode) {
        ForEachLive(true, [](SceneItemBaseCtrl& u) { u.OnOccuppiedNewCoverEnemy(); });
        engine::Log::Debug("occuppiedTrenchEnemy : " + std::to_string(t));
    }
}

// Works the front out anew from the living, so unlike an arrival it can move it back. Units count
// by their cover index, whether or not they are in cover now. With none left the front is -1
// again.
void StageItemBaseCtrl::UpdateOccuppiedTrench() {
    int front = -1;
    ForEachLive(false, [&](SceneItemBaseCtrl& u) { front = std::max(front, u.currentCoverIndex); });
    occuppiedCover = front;
}

void StageItemBaseCtrl::UpdateOccuppiedTrenchEnemy() {
    int front = FlatTrenchCount();
    ForEachLive(true, [&](SceneItemBaseCtrl& u) {
        // A negative index means no trench yet and would win the minimum. With indexes 4, 2 and -1
        // the front is 2; with no other units it falls back to the trench count.
        if (u.currentCoverIndex >= 0) front = std::min(front, u.currentCoverIndex);
    });
    occuppiedCoverEnemy = front;
}

// A front is worked out again just when the dead unit stood at it, since the loss of one elsewhere
// cannot change it.
void StageItemBaseCtrl::OnUnitKilled(SceneItemBaseCtrl& unit) {
    const int t = unit.currentCoverIndex, p = unit.pathwayIndex;
    if (unit.isEnemy) {
        if (t == occuppiedCoverEnemy) UpdateOccuppiedTrenchEnemy();
        if (unit.isInCover) _LeftOrDied(unit, true);
        return;
    }
    // The count covers living units in trench t on whichever lane. It can reach 0 just when the
    // killed unit no longer answers as live by the time of this call.
    if (unit.isInCover && GetUnitsCount(t) == 0) CallOverlay(BattleHooks::Get().overlayHideTrenchActionButton, p, t);
    if (t == occuppiedCover) UpdateOccuppiedTrench();
    if (unit.bunchId >= 0 && unit.isInCover) _LeftOrDied(unit, false);
}

// ---- Opening and unlocking ----

engine::Routine StageItemBaseCtrl::_CloseAfter(std::vector<int>* list, int t) {
    // The routine keeps a pointer to one of the stage's lists across the wait, so that list must
    // stay where it is. The trench is erased by value, so it does no harm if the list has been
    // cleared meanwhile.
    auto wait = engine::WaitForSeconds(1);
    co_await std::move(wait);
    list->erase(std::remove(list->begin(), list->end(), t), list->end());
}

// Opens a user trench for one second. A second call within that time adds no duplicate and does
// not prolong it, because the first closing removes the entry: opened at 0 and at 0.6, it closes
// at 1.
void StageItemBaseCtrl::OpenTrench(int lane, int t) {
    if (lane < 0 || lane > 2) return;
    auto& list = _temporaryUnlockedTrenches[size_t(lane)];
    if (!Contains(list, t)) list.push_back(t);
    StartRoutine(_CloseAfter(&list, t));
}

void StageItemBaseCtrl::OpenTrenchEnemy(int t) {
    // A trench that is already open keeps its running second, and no further routine is started.
    if (Contains(_temporaryUnlockedTrenchesEnemy, t)) return;
    _temporaryUnlockedTrenchesEnemy.push_back(t);
    StartRoutine(_CloseAfter(&_temporaryUnlockedTrenchesEnemy, t));
}

bool StageItemBaseCtrl::IsTrenchOpen(int lane, int t) const {
    if (lane < 0 || lane > 2) return false;
    // Either kind will do: the short opening or the lasting unlock. The enemy's side knows the
    // short one alone.
    return Contains(_temporaryUnlockedTrenches[size_t(lane)], t) || IsTrenchUnlocked(lane, t);
}

bool StageItemBaseCtrl::IsTrenchUnlocked(int lane, int t) const {
    return lane >= 0 && lane <= 2 && Contains(_unlockedCovers[size_t(lane)], t);
}

bool StageItemBaseCtrl::IsTrenchOpenEnemy(int t) const { return Contains(_temporaryUnlockedTrenchesEnemy, t); }

// An unlocked trench stays so until LockCover or the next Init.
void StageItemBaseCtrl::UnlockCover(int lane, int t) {
    if (lane < 0 || lane > 2) return;
    if (!Contains(_unlockedCovers[size_t(lane)], t)) _unlockedCovers[size_t(lane)].push_back(t);
}

void StageItemBaseCtrl::LockCover(int lane, int t) {
    if (lane < 0 || lane > 2) return;
    auto& list = _unlockedCovers[size_t(lane)];
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
}

// ---- Counting ----

int StageItemBaseCtrl::GetUnitsCount(int t) const {
    // Counts across the three lanes. The unit must be in cover, so one that has left but still
    // carries the index is not included; the comparison adds 1 or 0.
    int n = 0;
    ForEachLive(false, [&](SceneItemBaseCtrl& u) { n += u.isInCover && u.currentCoverIndex == t; });
    return n;
}

int StageItemBaseCtrl::GetUnitsCountEnemy(int t) const {
    int n = 0;
    ForEachLive(true, [&](SceneItemBaseCtrl& u) { n += u.isInCover && u.currentCoverIndex == t; });
    return n;
}

// This is the number the mission asks for, not the garrison still alive, so losses do not lower
// it.
int StageItemBaseCtrl::GetStationaryUnitsCount(int t) const {
    if (!missionData || t < 0 || t >= int(missionData->trenchUnitsDataList.size())) return 0;
    const auto& entry = missionData->trenchUnitsDataList[size_t(t)];
    return entry ? entry->stationaryCount : 0;
}

int StageItemBaseCtrl::GetBunchUnitsCount(int bunchId) const {
    // Counts the bunch's living units wherever they are, in cover or on the move.
    int n = 0;
    ForEachLive(false, [&](SceneItemBaseCtrl& u) { n += u.bunchId == bunchId; });
    return n;
}

int StageItemBaseCtrl::GetBunchEnemyCount(int bunchId) const {
    int n = 0;
    ForEachLive(true, [&](SceneItemBaseCtrl& u) { n += u.bunchId == bunchId; });
    return n;
}

// Goes by lane and cover index, without asking whether the unit is in cover. An id is listed once,
// in the order of the walk from the pool's last unit, and units without a bunch add their negative
// id.
std::vector<int> StageItemBaseCtrl::GetBunchesInCoverEnemy(int p, int coverIndex) const {
    std::vector<int> out;
    ForEachLive(true, [&](SceneItemBaseCtrl& u) {
        if (u.pathwayIndex == p && u.currentCoverIndex == coverIndex && !Contains(out, u.bunchId))
            out.push_back(u.bunchId);
    });
    return out;
}

// Needs at least one living unit, and all of them in cover. Without the count, a bunch that is
// dead or unknown would pass, because nothing would contradict it.
bool StageItemBaseCtrl::IsBunchIsInCover(int bunchId) const {
    int counted = 0;
    bool all = true;
    ForEachLive(false, [&](SceneItemBaseCtrl& u) {
        if (u.bunchId != bunchId) return;
        ++counted;
        all = all && u.isInCover;
    });
    return counted > 0 && all;
}
