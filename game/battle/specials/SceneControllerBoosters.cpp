// Booster packs from the player's inventory: the timed ones (2x courage
// production, 2x attack, shield) and the one-time actions (reinforcements, the
// artillery support strike, the medic kit). Each kind has one end timer,
// restarted when a pack of that kind is used again; an unload cancels them all.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/BoosterPackItemData.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/storage/LocalStore.h"

namespace {

constexpr int kProduction2X = 106, kShield = 107, kAttack2X = 108, kReinforcement = 649, kArtillerySupport = 650,
              kMedicKit = 651;
// The position in this array is the kind's slot in _boosterTimers. A new kind needs an entry here,
// a case in both switches below, and a higher limit in the two loops that count to 6.
constexpr int kBoosterKinds[] = {kProduction2X, kShield, kAttack2X, kReinforcement, kArtillerySupport, kMedicKit};
constexpr int kGroundUnitsList = 159;
constexpr int kArtillerySupportStrike = 648;
constexpr int kReinforcementDrops = 4;
// Heals fall at 1, 1.25, 1.5 and so on, and stop at 8. The 28 pulses up to 7.75 offer a soldier 28
// * 5 = 140 points at most.
constexpr double kMedicFirstHeal = 1, kMedicPeriod = 0.25, kMedicLength = 8;
constexpr int kMedicHeal = 5;
const char* const kMedicAction = "BoosterMedicAction";

// The -1 must not reach _boosterTimers. DropBoosterPacks avoids that by asking for an index only
// after _BoosterFlag has recognised the id.
int KindIndex(int itemId) {
    for (int i = 0; i < 6; ++i)
        if (kBoosterKinds[i] == itemId) return i;
    return -1;
}

// Null when no engine is running; the callers then skip their timers instead of failing.
engine::Scheduler* Scheduler() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? &e->scheduler() : nullptr;
}

engine::Vector3 LaneStart(int lane) {
    SceneItemWorld* w = SceneItemWorld::instance;
    // A missing world or a lane without points gives the zero vector, so callers need no test of
    // their own.
    return w && w->PointCount(lane) > 0 ? w->Point(lane, 0) : engine::Vector3{};
}

}  // namespace

// Hands out the flag's address so that the end timer can clear it later without looking up the
// kind again. It must know every id in kBoosterKinds, because _StopSpecials writes through the
// result without a null test.
bool* SceneController::_BoosterFlag(int itemId) {
    switch (itemId) {
        case kProduction2X: return &isProduction2XBoosterPackActive;
        case kShield: return &isShieldBoosterPackActive;
        case kAttack2X: return &isAttack2XBoosterPackActive;
        case kReinforcement: return &isReinforcementBoosterPackActive;
        case kArtillerySupport: return &isArtillerySupportBoosterPackActive;
        case kMedicKit: return &isMedicKitBoosterPackActive;
        default: return nullptr;
    }
}

bool SceneController::IsBoosterPackActive(int itemId) const {
    switch (itemId) {
        case kProduction2X: return isProduction2XBoosterPackActive;
        case kShield: return isShieldBoosterPackActive;
        case kAttack2X: return isAttack2XBoosterPackActive;
        case kReinforcement: return isReinforcementBoosterPackActive;
        case kArtillerySupport: return isArtillerySupportBoosterPackActive;
        case kMedicKit: return isMedicKitBoosterPackActive;
        default: return false;
    }
}

bool SceneController::UseBoosterPack(int itemId) {
    LocalStore* store = LocalStore::instance;
    // The count is tested before the store is changed, so a false result means no pack was taken.
    if (!store || store->GetBoosterCount(itemId) < 1) return false;
    store->UseBooster(itemId);
    return true;
}

// Returns false only before a pack is spent; from then on the use is counted, its effect started
// and onSuccess called. The battle test therefore has to stay ahead of UseBoosterPack.
bool SceneController::DropBoosterPacks(int itemId, std::function<void()> onSuccess) {
    // A pack used with no battle running would be lost.
    if (!warStarted || warEnded) return false;
    if (!UseBoosterPack(itemId)) return false;
    const Data::BoosterPackItemData* record = Items::instance ? Items::instance->GetBoosterPackItem(itemId) : nullptr;
    const BattleHooks& hooks = BattleHooks::Get();
    // Without a record the use is still tracked, under the id written as text.
    CallHook(hooks.track, record ? record->name : std::to_string(itemId));
    if (BattleRecord* r = _Tally()) ++r->boostersUsed[itemId];
    // An owned pack of another kind is spent and counted but has no flag, timer or action here.
    if (bool* flag = _BoosterFlag(itemId)) {
        *flag = true;
        // One end timer per kind: a second pack runs its full time from now, and the
        // first pack's timer cannot end the second one early.
        if (engine::Scheduler* scheduler = Scheduler()) {
            // A reference, so the new handle lands in the kind's slot, where the next use and
            // _StopSpecials can cancel it. With a prepareTime of 30, packs used at 10 and 25 leave
            // the flag on until 55, not 40.
            engine::TimerHandle& end = _boosterTimers[KindIndex(itemId)];
            scheduler->CancelTimer(end);
            end = scheduler->AddTimer(
                record ? record->prepareTime : 0.0,
                [flag] {
                    *flag = false;
                    CallOverlay(BattleHooks::Get().overlayRefreshBoosterPackButtons);
                },
                false, gameObject());
        }
        // The other three kinds need no start call: their whole effect lies in the flag being on.
        if (itemId == kReinforcement) StartBoosterReinforcement();
        else if (itemId == kArtillerySupport) StartBoosterArtillerySupport();
        else if (itemId == kMedicKit) StartBoosterMedicKit();
    }
    // Refreshed after the flag is set, so the buttons are redrawn from the new state. The end
    // timer does the same after clearing it.
    CallOverlay(hooks.overlayRefreshBoosterPackButtons);
    if (onSuccess) onSuccess();
    return true;
}

// Draws up to four squads from the ground unit list, minus the excluded ids, and drops them on
// lane 1.
void SceneController::StartBoosterReinforcement() {
    engine::Log::Info("StartBoosterReinforcement");
    static constexpr int kExcluded[] = {697, 695, 696, 251};
    std::vector<int> candidates;
    if (const Data::MarketItemData* list = Items::instance ? Items::instance->GetMarketItem(kGroundUnitsList) : nullptr)
        for (int id : list->GetItems())
            if (std::find(std::begin(kExcluded), std::end(kExcluded), id) == std::end(kExcluded))
                candidates.push_back(id);
    std::map<int, int> picked;
    auto& rnd = engine::Random::Sim();
    // The list can run out first: with a single candidate the second pick removes it and the loop
    // ends after two drops.
    for (int i = 0; i < kReinforcementDrops && !candidates.empty(); ++i) {
        const size_t k = size_t(rnd.Range(0, int(candidates.size())));
        // The id is copied out because the erase below may remove this slot before the drop uses
        // it.
        const int id = candidates[k];
        // No kind comes more than twice.
        if (++picked[id] == 2) candidates.erase(candidates.begin() + std::ptrdiff_t(k));
        // Only a drop that succeeds is counted, but a failed one still uses up one of the four
        // tries.
        if (DropBunchUnit(id, std::string(), true, 1))
            if (BattleRecord* r = _Tally()) ++r->reinforcementSquads;
    }
}

void SceneController::StartBoosterArtillerySupport() {
    engine::Log::Info("StartBoosterArtillerySupport");
    // The barrage falls on the enemy front that has come closest.
    int lane = 0;
    // A smaller x is closer to the player. The comparison is strict, so a tie keeps the lower
    // lane: fronts at 30, 22 and 22 choose lane 1 at x 22.
    float front = GetFrontUnitPosition(true, 0);
    for (int p = 1; p < 3; ++p)
        if (const float x = GetFrontUnitPosition(true, p); x < front) front = x, lane = p;
    const engine::Vector3 start = LaneStart(lane);
    // Clear of the player's own soldiers: its shells scatter by the strike's
    // range and burst over its radius, on every lane they reach.
    if (const Data::SceneItemData* rec =
            Items::instance ? Items::instance->GetSceneItemById(kArtillerySupportStrike) : nullptr) {
        float own = 0;
        bool any = false;
        for (int i = 0; i < userUnitsPooler.Count(); ++i) {
            const SceneItemBaseCtrl* u = userUnitsPooler.At(i);
            // Entries without a live unit, a record or health points in that record do not hold
            // the strike back.
            if (!u || !u->IsLive() || !u->itemData || u->itemData->healthPoints <= 0) continue;
            // The first match sets the value whatever its sign; starting from 0 alone would be
            // wrong if every soldier stood at a negative x.
            if (!any || u->GetPositionX() > own) own = u->GetPositionX();
            any = true;
        }
        // Pushes the target forward only when needed. With the foremost soldier at 18, a range of
        // 3 and a radius of 4 the limit is 25, so a front at 22 moves to 25 and one at 40 stays.
        if (any) front = std::max(front, own + rec->airAttackRange + rec->airSplashAttackRadius);
    }
    const engine::Vector3 at(front, start.y, start.z);
    // Captures the director but takes the point as an argument, so the immediate strike and the
    // delayed one share the same code and the same counting.
    auto strike = [this](engine::Vector3 point) {
        if (AddSceneItem(kArtillerySupportStrike, std::string(), false, point, 0))
            if (BattleRecord* r = _Tally()) ++r->supportStrikes;
    };
    strike(at);
    // The second strike lands one second later and one unit further along x, at 26 after a first
    // at 25. Handles go into a list because packs used in quick succession can each have a strike
    // pending, and an unload must cancel them all.
    if (engine::Scheduler* scheduler = Scheduler())
        _supportStrikes.push_back(scheduler->AddTimer(
            1.0, [strike, at] { strike(at + engine::Vector3(1, 0, 0)); }, false, gameObject()));
}

void SceneController::StartBoosterMedicKit() {
    engine::Log::Info("StartBoosterMedicKit");
    // The name has to be registered before InvokeRepeating can call it.
    RegisterInvokable(kMedicAction, [this] { BoosterMedicAction(); });
    // A kit used while another heals replaces it: its end cannot stop the new one.
    CancelInvoke(kMedicAction);
    InvokeRepeating(kMedicAction, kMedicFirstHeal, kMedicPeriod);
    if (engine::Scheduler* scheduler = Scheduler()) {
        // The healing has its own end timer, separate from the one that clears the pack's flag, so
        // its length comes from kMedicLength and not from the record's prepareTime.
        scheduler->CancelTimer(_medicKitEnd);
        _medicKitEnd = scheduler->AddTimer(
            kMedicLength, [this] { CancelInvoke(kMedicAction); }, false, gameObject());
    }
}

void SceneController::BoosterMedicAction() {
    int healed = 0;
    for (int i = 0; i < userUnitsPooler.Count(); ++i) {
        SceneItemBaseCtrl* u = userUnitsPooler.At(i);
        if (!u || !u->IsLive() || !u->itemData) continue;
        const Data::SceneItemData& r = *u->itemData;
        // Vehicles, drag-and-drop items and units whose record has no health are not treated.
        if (r.dragAndDrop || r.isVehicle || r.healthPoints <= 0) continue;
        const int before = u->healthPoints;
        u->OnReceiveHealth(float(kMedicHeal));
        // Adds the health actually gained, not the amount offered: a soldier who goes from 97 to
        // 100 adds 3 to the tally.
        healed += u->healthPoints - before;
    }
    if (BattleRecord* r = _Tally()) r->healsByUser += healed;
}

// Serves two moments. With unload false it ends the three timed boosters and artillery mode, and
// leaves the one-time packs, aircraft mode, the medic kit and pending support strikes alone; with
// unload true it ends those as well.
void SceneController::_StopSpecials(bool unload) {
    engine::Scheduler* scheduler = Scheduler();
    // A new battle starts without the timed boosters; an unload ends every pack.
    for (int i = 0; i < 6; ++i) {
        const int id = kBoosterKinds[i];
        const bool timed = id == kProduction2X || id == kShield || id == kAttack2X;
        if (!unload && !timed) continue;
        // The timer is cancelled before the flag is cleared by hand, so an old end timer cannot
        // later switch off a booster used in the next battle.
        if (scheduler) scheduler->CancelTimer(_boosterTimers[i]);
        _boosterTimers[i] = {};
        *_BoosterFlag(id) = false;
    }
    isArtilleryModeActive = false;
    if (scheduler) scheduler->CancelTimer(_artilleryModeOn);
    _artilleryModeOn = {};
    _ForgetArtilleryOfficer();
    if (!unload) return;
    // The medic kit and the second support strike would act on a stage that is gone.
    CancelInvoke(kMedicAction);
    if (scheduler) {
        scheduler->CancelTimer(_medicKitEnd);
        for (engine::TimerHandle h : _supportStrikes) scheduler->CancelTimer(h);
        scheduler->CancelTimer(_aircraftModeOn);
    }
    _medicKitEnd = _aircraftModeOn = {};
    // Emptied after the loop above has cancelled each handle; clearing first would leave those
    // strikes pending with no way to reach them.
    _supportStrikes.clear();
    isAircraftModeActive = false;
}

// Adds two script commands, "booster" and "special". A false return with an error text means the
// line is invalid or the director is not ready; a request the game itself turns down is only
// logged as a warning and still returns true.
void SceneController::RegisterSpecialsScriptActions() {
    using Json = engine::Application::Json;
    // Gives back the director only once it is initialised, and otherwise fills in the error, so
    // the caller can simply return false.
    auto director = [](std::string& error) -> SceneController* {
        SceneController* d = SceneController::instance;
        if (!d || !d->initialised()) error = "the battle director is not running yet";
        return d && d->initialised() ? d : nullptr;
    };
    engine::Application::RegisterScriptAction("booster", [director](const Json& line, std::string& error) {
        std::int64_t id = 0;
        // The range ends at the largest int, which keeps the later casts of the id from losing
        // digits.
        if (!engine::Application::ScriptInteger(line, "id", 0, std::numeric_limits<int>::max(), id, error))
            return false;
        if (!Items::instance || !Items::instance->GetBoosterPackItem(int(id))) {
            error = "there is no booster pack " + std::to_string(id);
            return false;
        }
        SceneController* d = director(error);
        if (!d) return false;
        // The refusal reason is worked out afterwards from the war flags, so it must follow the
        // same order of tests as DropBoosterPacks.
        if (!d->DropBoosterPacks(int(id)))
            engine::Log::Warning("booster " + std::to_string(id) + ": refused: " +
                                 (!d->warStarted || d->warEnded ? std::string("no battle is running")
                                                                : std::string("the player owns none")));
        return true;
    });
    engine::Application::RegisterScriptAction("special", [director](const Json& line, std::string& error) {
        std::int64_t id = 0, lane = 0;
        if (!engine::Application::ScriptInteger(line, "id", 0, std::numeric_limits<int>::max(), id, error))
            return false;
        if (id != SceneItemIds::MASK && id != SceneItemIds::USER_ARTILLERY && id != SceneItemIds::FIGHTER_JET) {
            error = "there is no special item " + std::to_string(id) + " (68, 76 and 141 are)";
            return false;
        }
        // The presence of "x" picks the meaning of the line: without it the item is dropped as
        // from its button, with it the ground is tapped at that x on the given lane.
        const bool tap = line.contains("x");
        if (tap && !line["x"].is_number()) {
            error = "\"x\" must be a number";
            return false;
        }
        if (tap && !engine::Application::ScriptInteger(line, "lane", 0, 2, lane, error)) return false;
        SceneController* d = director(error);
        if (!d) return false;
        if (!tap) {
            d->DropSpecialItem(int(id));
            return true;
        }
        // The ground tap of the item's mode: a point on the lane at x.
        const bool modeOn = id == SceneItemIds::USER_ARTILLERY ? d->isArtilleryModeActive
                            : id == SceneItemIds::FIGHTER_JET  ? d->isAircraftModeActive && !d->isArtilleryModeActive
                                                               : false;
        // The mask has no ground mode, so a tap for it ends here. The jet's tap also ends here
        // while artillery mode is on.
        if (!modeOn) {
            engine::Log::Warning("special " + std::to_string(id) + ": its mode is not on");
            return true;
        }
        // The tap reports no result, so success is read from the instance counter: if it has not
        // moved, nothing was created.
        const int before = d->_instanceIdCounter;
        d->OnTapGroundInSpecialMode(engine::Vector3(line["x"].get<float>(), LaneStart(int(lane)).y, 0));
        if (d->_instanceIdCounter == before)
            engine::Log::Warning("special " + std::to_string(id) + ": strike not paid");
        return true;
    });
}
