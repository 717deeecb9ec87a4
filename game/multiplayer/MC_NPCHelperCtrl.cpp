/*
 * Plays the opponent's side when no second person takes part. CreateQuickGame picks a name and,
 * after a short wait, StartGame resets the bot's state and starts a loop that adds income and
 * calls Decide about twice a second. Decide draws one item at random and either carries it out or
 * lets the turn pass, depending on difficulty, elapsed time, unit limits and money. Both routines
 * run on _host, while the masks are taken off by a scheduler timer of their own.
 */
#include "game/multiplayer/MC_NPCHelperCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/multiplayer/MultiplayerController.h"

const std::array<const char*, 49> MC_NPCHelperCtrl::randomNames{
    "mudlark",    "ironbadger",   "quietfox",     "greyheron",   "stonecrow",    "brassowl",     "coldriver",
    "duskwalker", "ashenhawk",    "redkestrel",   "flintwolf",   "marshhare",    "oakenshield",  "wetboots",
    "tinwhistle", "lowcloud",     "longshot",     "bluepigeon",  "trenchrat",    "barbedrose",   "saltmarsh",
    "frostbite",  "hollowhill",   "copperkettle", "sandbagger",  "crookedstick", "lanternjack",  "nightowl",
    "rustyspade", "whitefeather", "stubbornmule", "driftwood",   "ironkettle",   "muddypaws",    "greatcoat",
    "tallpoplar", "smokestack",   "wirecutter",   "flatcap",     "steelhelmet",  "hardtack",     "morningfog",
    "puttywalls", "quicksilver",  "roughrider",   "bramblebush", "peatsmoke",    "shellshocked", "windmillhill"};

namespace {
SceneController* Director() { return SceneController::instance; }
double Now() { return engine::Time::time(); }

// Active units of one side that are not on their way out.
template <typename F>
void ForEachActive(const SceneItemPooler& pool, F&& f) {
    for (const auto& ref : pool.pooledItems)
        if (SceneItemBaseCtrl* u = ref.Get(); u && u->gameObject()->activeInHierarchy() && !u->waitingToUnload) f(*u);
}
}  // namespace

// The routines die with their host; the mask-off timer points at this helper.
MC_NPCHelperCtrl::~MC_NPCHelperCtrl() {
    if (engine::Engine* e = engine::Engine::TryCurrent(); e && _maskTimer) e->scheduler().CancelTimer(_maskTimer);
}

void MC_NPCHelperCtrl::CreateQuickGame() {
    engine::Random& random = engine::Random::Sim();
    opponent = Data::UserData(userId, randomNames[size_t(random.Range(0, int(randomNames.size())))]);
    _host.UpdateUsers();
    // A start still pending from an earlier call is replaced, so two waits can't both start a
    // battle.
    if (_startRoutine) _host.StopRoutine(_startRoutine);
    // Range leaves out its upper bound, as the indexing by size() above relies on, so the wait is
    // 3 or 4 seconds.
    _startRoutine = _host.StartRoutine(_StartAfter(double(random.Range(3, 5))));
}

engine::Routine MC_NPCHelperCtrl::_StartAfter(double seconds) {
    co_await engine::WaitForSeconds(seconds);
    // This routine is about to end, so its handle is dropped and later calls don't try to stop it.
    _startRoutine = {};
    StartGame();
}

void MC_NPCHelperCtrl::StartGame() {
    SceneController* d = Director();
    if (!d) return;
    // A battle under way is left alone unless it is the one behind the main menu.
    if (d->warStarted && d->currentMissionType != Data::MissionType::LIVE_MAIN_MENU) return;
    _host.StartGame();
    engine::Random& random = engine::Random::Sim();
    _difficultyLevel = random.Range(0, 10);
    _isMaskActivated = _isAircraftUsed = _isGasUsed = false;
    _moneyResource = 125;
    _startTime = _lastMoneyResourceUpdateTime = Now();
    _stage = engine::Ref<StageItemBaseCtrl>(d->stage());
    // Decide lowers the index before using it, so with 3 flat trenches the first one opened is
    // index 2.
    _lastOpenedTrenchIndex = _Stage() ? _Stage()->FlatTrenchCount() : 0;
    if (_decisionRoutine) _host.StopRoutine(_decisionRoutine);
    _decisionRoutine = _host.StartRoutine(_DecisionLoop());
    engine::Log::Info("Bot opponent plays at level " + std::to_string(_difficultyLevel));
}

StageItemBaseCtrl* MC_NPCHelperCtrl::_Stage() const {
    StageItemBaseCtrl* s = _stage.Get();
    // A stage that is being destroyed counts as gone, so callers need only test for null.
    return s && !s->IsDestroying() ? s : nullptr;
}

engine::Routine MC_NPCHelperCtrl::_DecisionLoop() {
    co_await engine::WaitForSeconds(2);
    for (;;) {
        SceneController* d = Director();
        // The battle it was started for is over or gone.
        if (!d || d->warEnded || !_Stage()) break;
        // Higher levels earn more and sooner: 25 every 3.2 s at level 0, 43 every 2.3 s at level
        // 9, each paid on the first turn at or after that time. The tiny margin keeps rounding in
        // the clock from delaying a payment by a whole turn.
        if (Now() - _lastMoneyResourceUpdateTime >= 3.2 - 0.1 * _difficultyLevel - 1e-9) {
            _moneyResource += 25 + 2 * _difficultyLevel;
            _lastMoneyResourceUpdateTime = Now();
        }
        Decide();
        co_await engine::WaitForSeconds(0.5);
    }
    _decisionRoutine = {};
    engine::Log::Info("Bot opponent stopped");
}

// Returns the item that was carried out, or -1 when the turn passes. A failed condition does not
// lead to a second draw; the next turn simply draws again.
int MC_NPCHelperCtrl::Decide() {
    SceneController* d = Director();
    StageItemBaseCtrl* stage = _Stage();
    if (!d || !stage || d->warEnded) return -1;
    engine::Random& random = engine::Random::Sim();
    int itemId = _itemIDs[size_t(random.Range(0, int(_itemIDs.size())))];
    // A needed mask takes precedence over the random draw until the masks are on.
    if (isMaskNeeded && !_isMaskActivated) itemId = kMask;
    const double sinceStart = Now() - _startTime;

    // Opening a trench has no price, so it returns before the record and the money are looked at.
    if (itemId == kOpenTrench) {
        const int count = stage->FlatTrenchCount();
        if (--_lastOpenedTrenchIndex < 0) _lastOpenedTrenchIndex = count;
        d->OpenTrenchEnemy(_lastOpenedTrenchIndex);
        return itemId;
    }
    if (itemId == kFighterJet) {
        if (_difficultyLevel < 4 || _isAircraftUsed) return -1;
        // The threshold is drawn anew at each attempt, so the jet is ruled out for the first 20
        // seconds, grows likelier after that and passes this test for certain from 100 seconds on.
        // The gas test below works the same way.
        if (!(sinceStart > random.Range(20, 100))) return -1;
        _isAircraftUsed = true;
    } else if (itemId == kMask) {
        if (_isMaskActivated || _difficultyLevel <= 2) return -1;
    } else if (itemId == kGas) {
        if (_difficultyLevel < 6 || _isGasUsed) return -1;
        if (!(sinceStart > random.Range(35, 125))) return -1;
        _isGasUsed = true;
    } else if (d->IsMaxCountReachedEnemy(itemId)) {
        return -1;
    }
    const Data::SceneItemData* record = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (!record || _moneyResource < record->cost.cost) return -1;
    if (itemId == kMask) {
        UseMask();
        return itemId;
    }
    engine::Vector3 position = SceneItemWorld::instance ? SceneItemWorld::instance->endPoint : engine::Vector3{};
    if (itemId == kFighterJet) {
        position = GetBestPositionForAircraft();
    } else if (itemId == kGas && stage->WaypointsHelper) {
        const auto& trenches = stage->WaypointsHelper->Trenches;
        // An index outside the list, or a trench that no longer exists, leaves the position at
        // endPoint.
        const int at = stage->occuppiedCoverEnemy;
        if (at >= 0 && at < int(trenches.size()) && trenches[size_t(at)].Get())
            position = trenches[size_t(at)]->transform().position();
    }
    SceneItemBaseCtrl* unit = d->AddSceneItem(itemId, std::string(), true, position, 0);
    if (!unit) return -1;
    // _SetMasks reaches only the units active when it is called, so one added while the masks are
    // on has to be masked here.
    if (_isMaskActivated) unit->ActivateMask(true);
    if (unit->WalkHelper) unit->WalkHelper->StartWalk();
    // Paid only once the unit exists, so a failed AddSceneItem costs nothing.
    _moneyResource -= record->cost.cost;
    return itemId;
}

engine::Vector3 MC_NPCHelperCtrl::GetBestPositionForAircraft() const {
    SceneController* d = Director();
    const std::vector<SceneItemBaseCtrl*> riflemen = d ? d->GetUserUnits(kRifleman) : std::vector<SceneItemBaseCtrl*>{};
    // With no rifleman to aim at, the result is 999 on each axis, and Decide passes it on
    // unchanged as the jet's position.
    if (riflemen.empty()) return {999, 999, 999};
    // Any of them, the last one included.
    return riflemen[size_t(engine::Random::Sim().Range(0, int(riflemen.size())))]->GetPosition();
}

void MC_NPCHelperCtrl::_SetMasks(bool on) {
    // Set even when there is no director, since Decide reads this flag for the units it adds
    // later.
    _isMaskActivated = on;
    if (SceneController* d = Director())
        ForEachActive(d->enemyUnitsPooler, [on](SceneItemBaseCtrl& u) { u.ActivateMask(on); });
}

void MC_NPCHelperCtrl::UseMask() {
    _SetMasks(true);
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return;
    // Otherwise the timer of an earlier use would take the new masks off too soon.
    if (_maskTimer) e->scheduler().CancelTimer(_maskTimer);
    const Data::SceneItemData* mask = Items::instance ? Items::instance->GetSceneItemById(kMask) : nullptr;
    // Without a mask record the duration is 0, so the masks come off as soon as the timer fires.
    _maskTimer = e->scheduler().AddTimer(mask ? mask->specialItemDuration : 0.0, [this] {
        // The timer is spent, so its handle is cleared and neither UseMask nor the destructor
        // tries to cancel it.
        _maskTimer = {};
        _SetMasks(false);
    });
}

void MC_NPCHelperCtrl::DestroyQuickGame() {
    if (_startRoutine) _host.StopRoutine(_startRoutine);
    if (_decisionRoutine) _host.StopRoutine(_decisionRoutine);
    // Empty handles make a second call do nothing.
    _startRoutine = _decisionRoutine = {};
}
