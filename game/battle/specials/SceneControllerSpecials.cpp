// Gas masks, the two sides' gas attacks, the spy's time bomb and the special
// items of the overlay: masks, artillery mode and aircraft mode.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/StageMultiplayerHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/BossItemData.h"
#include "game/data/Items.h"
#include "game/data/MissionItemData.h"
#include "game/data/SceneItemData.h"
#include "game/storage/LocalStore.h"

using namespace SceneItemIds;

namespace {

// A pooled unit may be inactive or already waiting to unload; both kinds are passed over here, so
// a mask change reaches just the units that are really on the field.
bool Live(const SceneItemBaseCtrl& u) { return u.gameObject()->activeInHierarchy() && !u.waitingToUnload; }

// Works on the units in the pool at the moment of the call. One that joins later is not touched by
// this pass; for that the side's isMaskActivated flag is there to be read.
void MaskSide(const SceneItemPooler& pool, bool on) {
    for (int i = 0; i < pool.Count(); ++i)
        if (SceneItemBaseCtrl* u = pool.At(i); u && Live(*u)) u->ActivateMask(on);
}

// Gives null when no engine is running, so callers test the result before they add or cancel a
// timer.
engine::Scheduler* Scheduler() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? &e->scheduler() : nullptr;
}

}  // namespace

// The record is looked up before UseCost, and the payment is the last test: without a mask record
// nothing is charged. A call while the user's masks are on pays again and restarts their time.
bool SceneController::DropMask() {
    if (!warStarted) return false;
    const Data::SceneItemData* mask = Items::instance ? Items::instance->GetSceneItemById(MASK) : nullptr;
    if (mask && UseCost(mask->cost.costType, mask->cost.cost)) {
        UseMask(false);
        IncrementUsedItems(MASK);
    }
    return false;
}

// Takes no payment itself; that is the caller's part. Sets the side's flag, masks its units and
// starts the timer that undoes both.
void SceneController::UseMask(bool isEnemy) {
    (isEnemy ? isMaskActivatedEnemy : isMaskActivatedUser) = true;
    if (BattleRecord* r = _Tally()) ++(isEnemy ? r->masksByEnemy : r->masksByUser);
    MaskSide(isEnemy ? enemyUnitsPooler : userUnitsPooler, true);
    engine::Scheduler* scheduler = Scheduler();
    if (!scheduler) return;
    engine::TimerHandle& removal = _maskRemoval[isEnemy ? 1 : 0];
    // Each side has one removal timer. The old one must go first, or it would take the new masks
    // off early: with a duration of 10, a second use at second 6 lasts until 16, not 10.
    scheduler->CancelTimer(removal);
    const Data::SceneItemData* mask = Items::instance ? Items::instance->GetSceneItemById(MASK) : nullptr;
    // Without an item record the duration is 0, so the removal is due with no delay.
    const double duration = mask ? mask->specialItemDuration : 0.0;
    removal = scheduler->AddTimer(
        duration,
        [this, isEnemy] {
            (isEnemy ? isMaskActivatedEnemy : isMaskActivatedUser) = false;
            MaskSide(isEnemy ? enemyUnitsPooler : userUnitsPooler, false);
            if (!isEnemy) _EmitForMultiplayer(false);
        },
        false, gameObject());
    // The room is told of this player's own masks alone, here and again when the timer takes them
    // off.
    if (!isEnemy) _EmitForMultiplayer(true);
}

// Outside a multiplayer battle, or before the stage has its helper, the message is dropped
// silently.
void SceneController::_EmitForMultiplayer(bool maskOn) {
    if (!isOnMultiplayerMode || !stage() || !stage()->MultiplayerHelper) return;
    if (maskOn) stage()->MultiplayerHelper->EmitRoomActionForUseMask();
    else stage()->MultiplayerHelper->EmitRoomActionForDeactivateMask();
}

// The two sides differ. Enemy gas masks the enemy's own units at once, while user gas makes the
// enemy answer after a delay, and in some missions not at all.
void SceneController::OnGasAttackStarted(bool isEnemy) {
    if (BattleRecord* r = _Tally()) ++(isEnemy ? r->gasAttacksByEnemy : r->gasAttacksByUser);
    if (isEnemy) {
        isGasAttackEnemy = true;
        CallHook(BattleHooks::Get().showMessageLog, std::string("GAS GAS GAS!"), engine::Color{1, 1, 1, 1}, false);
        UseMask(true);
        return;
    }
    isGasAttackUser = true;
    if (isOnMultiplayerMode) CallHook(BattleHooks::Get().multiplayerUserGasAttack);
    // Zero or less stands for an opponent who does not react, as in the campaign missions below
    // 27.
    if (GetEnemyWearMaskTime() <= 0) return;
    engine::Scheduler* scheduler = Scheduler();
    if (!scheduler) return;
    // Each cloud gets its own reaction; the first one due masks the enemy.
    _enemyMaskReactions.push_back(scheduler->AddTimer(
        GetEnemyWearMaskTime(),
        [this] {
            // The flag is read when the timer fires, not when it is set: if it was cleared in the
            // meantime, the enemy does not spend a mask.
            if (isGasAttackUser) UseMask(true);
        },
        false, gameObject()));
}

void SceneController::OnGasAttackEnded(bool isEnemy) { (isEnemy ? isGasAttackEnemy : isGasAttackUser) = false; }

// Draws a delay that shrinks as the mission number or boss level n grows. For mission 35 and a
// difficulty valued 1, a is 19 - 5 = 14 and the draw lies between 11 and 13; for mission 70 it
// lies between 6 and 8. Mission types other than these two keep n and d at 0, which gives 15 to
// 19. Outside the early return, a call takes a new number from Random::Sim, so adding calls shifts
// the later draws.
float SceneController::GetEnemyWearMaskTime() const {
    float n = 0, d = 0;
    if (currentMissionType == Data::MissionType::CAMPAIGN) {
        if (currentMission < 27) return 0;  // early missions: the opponent never reacts
        const Data::MissionItemData* record =
            Items::instance ? Items::instance->GetMissionItem(currentMission) : nullptr;
        n = float(currentMission);
        d = record ? float(int(record->difficulty)) : 0.f;
    } else if (currentMissionType == Data::MissionType::BOSSES) {
        const Data::BossItemData* boss = Items::instance ? Items::instance->GetBossItem(currentMission) : nullptr;
        const Data::MissionItemData* record =
            boss && Items::instance ? Items::instance->GetMissionItemFromId(boss->linkedMission) : nullptr;
        // A boss battle is paced by the saved level of that boss, not by its number; the
        // difficulty comes from the mission the boss is linked to.
        n = LocalStore::instance ? float(LocalStore::instance->GetBossLevel(currentMission)) : 0.f;
        d = record ? float(int(record->difficulty)) : 0.f;
    }
    const float a = 19.f - n / 7.f;
    return engine::Random::Sim().Range(d + a - 4.f, a - d);
}

// Ends both kinds of pending mask work, the removals and the enemy's reactions, whose callbacks
// use this controller. The handles are forgotten even without a scheduler. The mask flags
// themselves are left as they are.
void SceneController::_CancelMaskTimers() {
    if (engine::Scheduler* scheduler = Scheduler()) {
        for (engine::TimerHandle& h : _maskRemoval) scheduler->CancelTimer(h);
        // A reaction does not take its handle out of the list when it fires, so the list can hold
        // finished timers too.
        for (engine::TimerHandle& h : _enemyMaskReactions) scheduler->CancelTimer(h);
    }
    _maskRemoval[0] = _maskRemoval[1] = engine::TimerHandle{};
    _enemyMaskReactions.clear();
}

SceneItemBaseCtrl* SceneController::DropTimeBomb(engine::Vector3 position) {
    return AddSceneItem(TIME_BOMB, std::string(), true, position, 0);
}

// ---- Special items ----------------------------------------------------------

namespace {
constexpr engine::Color kYellow{1, 235.f / 255, 4.f / 255, 1};
constexpr double kModeSwitchOn = 0.5;  // a mode is on half a second after its button
}  // namespace

// The two lists are read side by side, and a missing number counts as 1: two required items with
// the numbers {3} need three of the first and one of the second. An unknown item is refused; one
// with no required items passes.
bool SceneController::IsSpecialItemRequirementMet(int itemId) const {
    const Data::SceneItemData* record = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (!record) return false;
    for (size_t i = 0; i < record->requiredItems.size(); ++i) {
        const int needed = i < record->numberOfItemsRequired.size() ? record->numberOfItemsRequired[i] : 1;
        if (GetUserUnitCount(record->requiredItems[i]) < needed) return false;
    }
    return true;
}

// The refusals come first, so nothing is charged or changed by an action that cannot go ahead. A
// mask is then paid for at once, while the two modes merely open here and leave the payment to the
// strike.
void SceneController::DropSpecialItem(int itemId) {
    if (!warStarted) return;
    const BattleHooks& hooks = BattleHooks::Get();
    if (!IsSpecialItemRequirementMet(itemId)) {
        if (itemId == USER_ARTILLERY) CallHook(hooks.showMessageLog, std::string("No Officer!"), kYellow, false);
        return;
    }
    if (itemId == MASK && isMaskActivatedUser) {
        CallHook(hooks.showMessageLog, std::string("Already used!"), kYellow, false);
        return;
    }
    // An action that cannot be paid is refused before it starts: a mode opened
    // without the rage for its strike would only hold the unit row back.
    const Data::SceneItemData* record = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (record && (itemId == MASK || itemId == USER_ARTILLERY || itemId == FIGHTER_JET) &&
        !IsCostAvailable(record->cost.costType, record->cost.cost)) {
        CallHook(hooks.showMessageLog, std::string("Not enough rage!"), kYellow, false);
        return;
    }
    engine::Scheduler* scheduler = Scheduler();
    if (itemId == MASK) {
        if (record && UseCost(record->cost.costType, record->cost.cost)) {
            UseMask(false);
            IncrementUsedItems(MASK);
        }
    } else if (itemId == USER_ARTILLERY) {
        // A mode counts as taken from the button press, not from half a second later; otherwise a
        // quick second press would subscribe to the officer's events twice.
        if (isArtilleryModeActive || (scheduler && scheduler->IsTimerPending(_artilleryModeOn))) return;
        // The officer furthest forward directs the fire.
        SceneItemBaseCtrl* officer = nullptr;
        // The user's side advances towards greater x, so the largest x is the most forward
        // officer. On a tie the first one found stays.
        for (SceneItemBaseCtrl* u : GetUserUnits(OFFICER))
            if (!officer || u->GetPositionX() > officer->GetPositionX()) officer = u;
        if (!officer) return;
        // The previous officer's subscriptions must go before their tokens are overwritten below,
        // or they could no longer be removed.
        _ForgetArtilleryOfficer();
        artilleryOfficer = officer;
        // Unit objects are reused, so the pointer alone does not identify the officer. The serial
        // tells later whether the object still serves the same unit.
        _officerSerial = officer->useSerial();
        // Losing the officer ends the mode, even within the first half second, because
        // ExitArtillery cancels the pending switch-on as well.
        _officerKilledToken = officer->OnItemKilledEvent.Add([this] { ExitArtillery(); });
        _officerMovedToken = officer->OnItemMovedEvent.Add(
            [] { CallOverlay(BattleHooks::Get().overlayResetArtilleryRangeCirclePosition); });
        // Until this timer sets the flag, OnTapGroundInSpecialMode returns false, so a tap in that
        // half second does not call a strike.
        if (scheduler)
            _artilleryModeOn = scheduler->AddTimer(
                kModeSwitchOn, [this] { isArtilleryModeActive = true; }, false, gameObject());
        CallOverlay(hooks.overlayOnArtilleryMode);
    } else if (itemId == FIGHTER_JET) {
        if (isAircraftModeActive || (scheduler && scheduler->IsTimerPending(_aircraftModeOn))) return;
        if (scheduler)
            _aircraftModeOn = scheduler->AddTimer(
                kModeSwitchOn, [this] { isAircraftModeActive = true; }, false, gameObject());
        CallOverlay(hooks.overlayOnAircraftMode);
    }
}

// With no officer held this just clears the fields, so it can run before a new choice as well as
// on the way out of the mode.
void SceneController::_ForgetArtilleryOfficer() {
    // The officer's events were cleared if his object serves another unit now.
    if (SceneItemBaseCtrl* officer = artilleryOfficer.Get(); officer && officer->useSerial() == _officerSerial) {
        officer->OnItemKilledEvent.Remove(_officerKilledToken);
        officer->OnItemMovedEvent.Remove(_officerMovedToken);
    }
    artilleryOfficer.Reset();
    _officerKilledToken = _officerMovedToken = _officerSerial = 0;
}

// Also serves to call off a mode that is still waiting to switch on: without the cancel, the timer
// would set the flag again after the exit.
void SceneController::ExitArtillery() {
    isArtilleryModeActive = false;
    if (engine::Scheduler* scheduler = Scheduler()) scheduler->CancelTimer(_artilleryModeOn);
    _artilleryModeOn = {};
    _ForgetArtilleryOfficer();
    CallOverlay(BattleHooks::Get().overlayOnExitArtilleryMode);
}

void SceneController::ExitAircraft() {
    isAircraftModeActive = false;
    if (engine::Scheduler* scheduler = Scheduler()) scheduler->CancelTimer(_aircraftModeOn);
    _aircraftModeOn = {};
    CallOverlay(BattleHooks::Get().overlayOnExitAircraftMode);
}

// The result tells the caller whether the tap was used up. It is true in either mode, even when no
// strike came of it, so that the same tap is not given a second meaning.
bool SceneController::OnTapGroundInSpecialMode(engine::Vector3 point) {
    if (!isArtilleryModeActive && !isAircraftModeActive) return false;
    // Should both modes be on, artillery takes the tap.
    const int itemId = isArtilleryModeActive ? USER_ARTILLERY : FIGHTER_JET;
    // The strike is paid when it is called; a refused payment keeps the mode on.
    SceneItemBaseCtrl* strike = DropAirUnit(itemId, point, LaneForTap(point.y));
    if (!strike) return true;
    if (BattleRecord* r = _Tally()) ++r->modeStrikes;
    if (itemId == USER_ARTILLERY) ExitArtillery();
    else ExitAircraft();
    return true;
}
