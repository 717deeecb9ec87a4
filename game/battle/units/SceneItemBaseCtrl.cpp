/*
 * Runs one pooled unit through its life: SetData gives the object a new identity and resets its
 * state, hits and walking callbacks change it, and Unload switches the object off for reuse.
 * Damage flows from OnReceiveHit through the side modifiers into healthPoints, and at zero into
 * Kill, which tells the helpers, the world and a ghost's owner. Trench arrivals and front changes
 * set the cover flags and the guard line, then start or stop WalkHelper. Position and aim time
 * have copies in the pool, so they are changed through SetPosition and MarkAimed rather than by
 * writing the fields.
 */
#include "game/battle/units/SceneItemBaseCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/ParticleItemCtrl.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemPooler.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/battle/units/SceneItemSpecialHelperCtrl.h"
#include "game/battle/units/SceneItemUIHelperCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/common/UtilsCommon.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/storage/LocalStore.h"
#include "game/storage/UnitRules.h"

using engine::Vector3;
using namespace SceneItemIds;

namespace {
float Now() { return float(engine::Time::time()); }
SceneItemWorld* World() { return SceneItemWorld::instance; }
// The unit records carry no shield flag (none of our units has one); the
// shielded-target rule of the hit roll waits for it.
bool HasShield(const Data::SceneItemData&) { return false; }
}  // namespace

// The pool holds a raw pointer to this unit, so it must be told before the memory goes.
SceneItemBaseCtrl::~SceneItemBaseCtrl() {
    if (_pool) _pool->Gone(*this);
}

void SceneItemBaseCtrl::Awake() {
    auto* go = gameObject();
    if (!RenderHelper) RenderHelper = go->GetComponent<SceneItemPresentation>();
    if (!UIHelper) UIHelper = go->GetComponent<SceneItemUIHelperCtrl>();
    if (!WalkHelper) WalkHelper = go->GetComponent<SceneItemWalkHelperCtrl>();
    if (!AttackHelper) AttackHelper = go->GetComponent<SceneItemAttackHelperCtrl>();
    if (!SpecialHelper) SpecialHelper = go->GetComponent<SceneItemSpecialHelperCtrl>();
}

// A killed unit stops being live at once, although its object stays active until the unload delay
// has passed. After that the inactive object is what makes this false.
bool SceneItemBaseCtrl::IsLive() const { return gameObject() && gameObject()->activeInHierarchy() && !waitingToUnload; }

bool SceneItemBaseCtrl::IsUnderWay() const {
    return itemData && itemData->isWalkable && !itemData->runAndHit && !guardPositionReached && !isInCover &&
           ghostAttackerItemId == -1 && !parentAttackerForGhost;
}

// Works out full health with the same formula SetData uses for healthPoints, so a fresh unit
// starts exactly at full. The fraction is cut off in both places.
int SceneItemBaseCtrl::FullHealth() const {
    if (!itemData) return 0;
    return int(UtilsCommon::GetLevelItemValue(*itemData, itemLevel, isBoss, LevelItemValueType::HEALTH));
}

// Bosses take the stored boss level and the user's units the stored item level. An ordinary enemy
// takes the level of the highest win threshold already reached: with 12 wins and thresholds 0, 10
// and 20, the record at 10 counts. No match, or no store for the first two cases, gives level 0.
int SceneItemBaseCtrl::_GetItemLevel() const {
    if (!itemData) return 0;
    LocalStore* store = LocalStore::instance;
    if (isBoss) {
        const int bossId = UnitRules::GetBossItemFromUnit(itemData->itemId);
        return (bossId == -1 || !store) ? 0 : store->GetBossLevel(bossId);
    }
    if (!isEnemy) return store ? store->GetItemLevel(itemData->itemId) : 0;
    const int wins = store ? store->GetWins(int(Data::LocationType::LOCATION_1)) : 0;
    int best = -1, level = 0;
    for (const auto& [recordId, winCount] : itemData->npcUnitUpgrades) {
        // Comparing with best makes the result independent of the list's order; of two equal
        // thresholds the first with a valid record stays.
        if (winCount <= best || wins < winCount) continue;
        const auto* rec = Items::instance ? Items::instance->GetUnitLevelItemById(recordId) : nullptr;
        // A missing record leaves best untouched, so a lower threshold with a valid record can
        // still supply the level.
        if (!rec) continue;
        level = rec->level;
        best = winCount;
    }
    return level;
}

engine::Routine SceneItemBaseCtrl::_EntryRoutine(float entryTime) {
    if (RenderHelper) RenderHelper->SetState(Data::State::ENTRY);
    co_await engine::WaitForSeconds(entryTime);
    // finishedEntry has to be true before this call, because StartWalk is refused while the entry
    // lasts. A unit that came into cover or reached its guard position meanwhile stays where it
    // is.
    finishedEntry = true;
    // A walk asked for during the entry (the deployment's) starts now.
    if (_walkAfterEntry && WalkHelper && !isInCover && !guardPositionReached) WalkHelper->StartWalk();
    _walkAfterEntry = false;
}

// Sets up the object for a new unit, whatever it was before. The order matters: the old ghost is
// released first, level and stats need itemData, isEnemy and isBoss, and the helpers get their
// parent once those values stand. An unknown itemId leaves itemData null with zero health, damage
// and range.
void SceneItemBaseCtrl::SetData(int itemId, const std::string& id, bool enemy, Vector3 position, int lane) {
    // Raised before anything else, so a delayed callback from the previous use sees a different
    // number and gives up.
    ++_useSerial;
    // 1. A ghost left from this object's previous use goes silently.
    ghostAttackerItemId = -1;
    DeactivateGhostAttacker();
    parentAttackerForGhost.Reset();
    bunchId = -1;
    // 2.
    instanceId = id.empty() && SceneController::instance ? SceneController::instance->GetUnusedInstanceId() : id;
    isDestroyed = false;
    randomParameter = engine::Random::Sim().Range(-1.f, 1.f);
    // 3.
    itemData = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    isEnemy = enemy;
    pathwayIndex = lane;
    isBoss = UnitRules::GetBossItemFromUnit(itemId) != -1;
    // 4, 5.
    itemLevel = _GetItemLevel();
    if (itemData) {
        healthPoints = int(UtilsCommon::GetLevelItemValue(*itemData, itemLevel, isBoss, LevelItemValueType::HEALTH));
        hitPoints = int(UtilsCommon::GetLevelItemValue(*itemData, itemLevel, isBoss, LevelItemValueType::DAMAGE));
        attackRange = UtilsCommon::GetLevelItemValue(*itemData, itemLevel, isBoss, LevelItemValueType::RANGE);
    } else {
        healthPoints = hitPoints = 0;
        attackRange = 0;
    }
    // 6, 7.
    cruelness = 0;
    morale = 1.f;
    isInCover = false;
    // The stop for enemies is 999 and for the user's units -1, so before the first trench both
    // compare as lying behind their own front: the user's index rises as it advances, the enemy's
    // falls.
    currentCoverIndex = isEnemy ? 999 : -1;
    guardPositionReached = false;
    spyPlanted = false;
    // pathwayIndex must already be set here, since the pool files the unit under its lane and x
    // together.
    SetPosition(position);
    MarkAimed(0);
    waitingToUnload = false;
    // 8.
    if (RenderHelper) {
        RenderHelper->SetParent(this);
        if (itemId == SPY_GIRL) RenderHelper->Blink();
    }
    if (UIHelper) {
        UIHelper->SetParent(this);
        UIHelper->Init();
    }
    // 9, 10.
    _targetGuardCover = -1;
    if (WalkHelper) {
        WalkHelper->SetParent(this);
        // Chosen again at each set-up because the pooled object may have served the other side
        // before.
        if (isEnemy) WalkHelper->OnReachedCover = [this](int c) { OnEnemyUnitReacheCover(c); };
        else WalkHelper->OnReachedCover = [this](int c) { OnUserUnitReachedCover(c); };
        // Cleared first so that a unit without a guard line, such as a run-and-hit one, does not
        // inherit the previous unit's callback.
        WalkHelper->OnReachedGuardPosition = nullptr;
        if (itemData && itemData->isWalkable && !itemData->runAndHit) {
            if (isEnemy) AssignNewGuardDistanceEnemy();
            else AssignNewGuardDistance();
            WalkHelper->OnReachedGuardPosition = [this] { OnUnitReachedGuardPosition(); };
        }
    }
    // 11.
    if (AttackHelper) {
        AttackHelper->SetParent(this);
        AttackHelper->Init();
    }
    // 12.
    isMaskActivated = false;
    _attackFxs.clear();
    // Drops the handlers of the previous unit. The joined flag below must be reset along with this
    // event, or PlayAttackEffects would believe its handler is still registered.
    OnItemKilledEvent.Clear();
    OnItemMovedEvent.Clear();
    _attackFxHandlerJoined = false;
    // 13.
    if (SpecialHelper && itemData && itemData->specialItemTime > 0) SpecialHelper->SetParent(this);
    // 14.
    StopAllRoutines();
    const float entryTime = itemData ? itemData->entryTime : 0.f;
    finishedEntry = entryTime <= 0;
    _walkAfterEntry = false;
    if (!finishedEntry) StartRoutine(_EntryRoutine(entryTime));
    // 15.
    if (!isEnemy) {
        // The start shield is for the user's side: set up at time 20 with 3 seconds of shield, it
        // ends in the first Update at 23 or later. Enemies begin with it already ended.
        initialShieldDeactivationTime = Now() + (itemData ? itemData->initialShieldTime : 0.f);
        initialShieldEnded = false;
    } else {
        initialShieldEnded = true;
    }
    // 16.
    _wireColliderEnterCounter = 0;
    // Shown as set up; the off-screen probes hide the figure once out of view.
    leftVisibleOnScreen = rightVisibleOnScreen = isVisibleOnScreen = true;
    isOnWire = false;
    // A wire item is a trigger area that slows whoever crosses it; every other unit has a plain box.
    const bool wire = itemData && itemData->itemId == WIRE;
    // Tag and box are written for both cases, because an object that was a wire may come back as a
    // soldier.
    gameObject()->SetTag(wire ? kWireTag : "Untagged");
    if (Collider) {
        Collider->isTrigger = wire;
        Collider->size = wire ? engine::Vector3{1.0f, 0.8f, 0} : engine::Vector3{0.3f, 0.6f, 0};
        Collider->offset = wire ? engine::Vector3{0, 0.2f, 0} : engine::Vector3{0, 0.3f, 0};
    }
}

void SceneItemBaseCtrl::Update() {
    // Time is counted from killedTime, and the comparison is strict. A soldier killed at 10 is
    // unloaded in the first Update after 13.5, a vehicle as soon as the clock has moved past 10.
    // Units without destroyAfterKill are not unloaded here.
    if (waitingToUnload && itemData && itemData->destroyAfterKill) {
        const float delay = itemData->itemId == GAS ? 3.5f : (itemData->isVehicle ? 0.f : 3.5f);
        if (Now() - killedTime > delay) {
            Unload();
            waitingToUnload = false;
            return;
        }
    }
    if (!initialShieldEnded && Now() >= initialShieldDeactivationTime) initialShieldEnded = true;
}

// Clears the helpers before switching the object off. The inactive object is what the pool
// recognises as free, so nothing of this unit should be relied on afterwards.
void SceneItemBaseCtrl::Unload() {
    if (RenderHelper) RenderHelper->Unload();
    if (UIHelper) UIHelper->Unload();
    if (SpecialHelper) SpecialHelper->Unload();
    if (WalkHelper) WalkHelper->Unload();
    if (gameObject()) gameObject()->SetActive(false);
}

void SceneItemBaseCtrl::Kill() { _KillSelf(true); }

void SceneItemBaseCtrl::_KillSelf(bool passToOwner) {
    if (isDestroyed) return;  // a dead unit dies once
    healthPoints = 0;
    cruelness = 0;
    if (WalkHelper) WalkHelper->StopWalk();
    if (RenderHelper) RenderHelper->SetState(Data::State::DESTROYED);
    if (UIHelper) UIHelper->OnUnitKilled();
    if (SpecialHelper) SpecialHelper->OnUnitKilled();
    // Set before the world, the event handlers and the owner are told, so a Kill coming back from
    // one of them ends at the check at the top.
    isDestroyed = true;
    killedTime = Now();
    waitingToUnload = true;
    isOnWire = false;
    OnUnitKilled();
    if (!passToOwner) return;
    SceneItemBaseCtrl* owner = parentAttackerForGhost.Get();
    parentAttackerForGhost.Reset();  // a dead ghost keeps no owner link
    // The death of a ghost is also the death of the unit it fires for. The link is read and
    // cleared first, and an owner that is already dead or unloaded is left alone.
    if (owner && owner->IsLive()) owner->Kill();
}

// Skips OnUnitKilled, the DESTROYED state and the owner, so no death is reported. Clearing
// waitingToUnload keeps Update from unloading the object a second time.
void SceneItemBaseCtrl::RemoveSilently() {
    healthPoints = 0;
    if (WalkHelper) WalkHelper->StopWalk();
    isDestroyed = true;
    waitingToUnload = false;
    parentAttackerForGhost.Reset();
    Unload();
}

void SceneItemBaseCtrl::OnUnitKilled() {
    SceneItemWorld* w = World();
    // Outside a started war a death is not reported, the killed event is not raised and no fade
    // begins; the state changes in _KillSelf still hold.
    if (!w || !w->WarStarted()) return;
    w->OnUnitKilled(*this);
    OnItemKilledEvent.Invoke();
    if (isBoss && w->BattleType() == Data::MissionType::BOSSES) w->Victory();
    if (RenderHelper) RenderHelper->FadeOut(2);
}

// Keeps the transform, the cached position, the separate x and the pool's index in step. Moving
// the transform directly would leave target scans working with the old place. Listeners are called
// last and see the new values.
void SceneItemBaseCtrl::SetPosition(Vector3 position) {
    transform().SetPosition(position);
    _currentPosition = position;
    currentPositionX = position.x;
    if (_pool) _pool->Place(*this);
    OnItemMovedEvent.Invoke();
}

// Adds the figure's random drawing offset to the logical position, so this is where the unit is
// seen, while GetPosition is where it counts as standing.
Vector3 SceneItemBaseCtrl::GetActualPosition() const {
    if (!RenderHelper) return _currentPosition;
    return {_currentPosition.x + RenderHelper->randomPosX, _currentPosition.y + RenderHelper->randomPosY,
            _currentPosition.z};
}

void SceneItemBaseCtrl::ActivateMask(bool active) {
    isMaskActivated = active;
    if (RenderHelper) RenderHelper->WearMask(active);
}

void SceneItemBaseCtrl::OnReceiveHealth(float h) {
    if (isDestroyed) return;
    // The amount is cut to a whole number before it is added, so 0.9 heals nothing; the result is
    // then held between 0 and full health.
    healthPoints += int(h);
    const int full = FullHealth();
    if (healthPoints < 0) healthPoints = 0;
    if (healthPoints > full) healthPoints = full;
}

// Gives the chance that a shot of this unit does damage. Long-range units, from 10 upwards, have a
// fixed 0.8. Others combine their own morale with their side's: morale 1 and side morale 30 give
// (1 + 1) / 3, about 0.67, while morale 0.5 gives 0.5.
float SceneItemBaseCtrl::GetResultantMorale() const {
    if (attackRange >= 10.f) return 0.8f;
    SceneItemWorld* w = World();
    float share = 1.f;
    if (w && !w->IsLiveMainMenu()) share = (isEnemy ? w->MoraleEnemy() : w->MoraleUser()) / 30.f;
    return (morale + share) / 3.f;
}

// Decides whether a shot does damage and how much, then hands it to the other overload. Gas ends
// here against a masked or immune target, before cruelness is counted.
void SceneItemBaseCtrl::OnReceiveHit(SceneItemBaseCtrl& attacker) {
    if (!itemData || !attacker.itemData) return;
    if (attacker.itemData->itemId == GAS && (isMaskActivated || !itemData->isAttackableByGas)) return;
    float damage = float(attacker.hitPoints);
    if (HasShield(*itemData) && attacker.itemData->splashAttackRadius == 0) {
        damage *= 0.2f;
        if (damage <= 1) damage = 1;
    }
    // Added before the roll, so a shot that misses raises it too.
    attacker.cruelness += 4;
    if (attacker.itemData->itemId != SNIPER && !attacker.itemData->dragAndDrop) {
        // Cover and walking together still halve once. A shot of 25 becomes 12.5 and is rounded up
        // to 13 below. Snipers and drag-and-drop items are exempt from this reduction.
        if (isInCover || (WalkHelper && WalkHelper->isWalking)) damage *= 0.5f;
    }
    const float p = attacker.GetResultantMorale();
    if (UtilsCommon::MakeRandomDecision(p)) OnReceiveHit(std::ceil(damage), &attacker);
}

// Applies the damage after the hit is decided. The order of steps shapes the result: doubling for
// enemies or the shield for the user's units first, the level-based increase next, the fixed
// setting last.
void SceneItemBaseCtrl::OnReceiveHit(float h, const SceneItemBaseCtrl* attacker) {
    if (isDestroyed) return;
    SceneItemWorld* w = World();
    if (isEnemy) {
        if (w && w->Attack2XActive()) {
            if (h > 0) w->OnDamageBoosted(h);
            h *= 2;
        }
    } else if (w && w->ShieldActive()) {
        if (h > 0) w->OnDamageShielded(h);
        return;
    }
    // The product of streak and difficulty is divided by the hit, so small hits gain more: with a
    // product of 3, a hit of 50 becomes 56 and one of 10 becomes 40. Testing h > 0 also keeps the
    // division off zero.
    if (!isEnemy && w && w->GetSetting("PlayingLevel") >= 10 && h > 0)
        h = h + float(w->GetSetting("Winingstreak") * w->DifficultyValue()) / h * 100;
    const bool dev = BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT;
    if (dev) engine::Log::Info((isEnemy ? "HITPOINTS2 " : "HITPOINTS3 ") + std::to_string(h));
    if (h > 0 && w) {
        h = isEnemy ? h + float(w->GetSetting("RewardDamage")) : h - float(w->GetSetting("ShieldDamage"));
        if (dev) engine::Log::Info((isEnemy ? "HITPOINTS2.5 " : "HITPOINTS3.5 ") + std::to_string(h));
    }
    const int before = healthPoints;
    healthPoints -= int(h);
    const int full = FullHealth();
    morale = full > 0 ? float(healthPoints) / float(full) : 0.f;
    // Reports no more than the health that was left: a hit of 12 on a unit with 5 counts as 5. It
    // runs before Kill, so the hit reaches the world ahead of the death.
    if (int(h) > 0 && w) w->OnHit(*this, attacker, std::min(int(h), std::max(before, 0)), healthPoints <= 0);
    if (healthPoints <= 0) {
        Kill();
    } else {
        if (UIHelper) UIHelper->RefreshHealthBar();
        if (isBoss) CallOverlay(BattleHooks::Get().overlayRefreshBossHealthBar);
    }
    if (hitPoints >= 1 && SceneController::instance && RenderHelper) {
        // These offsets affect the picture alone and draw from Fx, while waiting times and
        // randomParameter draw from Sim.
        auto& fx = engine::Random::Fx();
        const Vector3 at =
            RenderHelper->transform().position() + Vector3(fx.Range(-0.05f, 0.05f), fx.Range(-0.05f, 0.05f), 0);
        SceneController::instance->ShowParticle("BloodSplatterFX", at, isEnemy ? 180.f : 0.f, 2.f);
        const Vector3 body =
            (RenderHelper->RenderContainer ? RenderHelper->RenderContainer->transform().position() : GetPosition()) +
            Vector3(fx.Range(-0.1f, 0.1f), fx.Range(-0.5f, -0.1f), 0);
        SceneController::instance->ShowParticle("BloodSplashFX", body, 0.f, 10.f);
    }
}

void SceneItemBaseCtrl::OnUserUnitReachedCover(int coverIndex) {
    isInCover = true;
    currentCoverIndex = coverIndex;
    if (WalkHelper) {
        // A run-and-hit unit has no guard line and stops here; the others walk on from the trench
        // towards their guard position.
        if (itemData && itemData->runAndHit) WalkHelper->StopWalk();
        else WalkHelper->StartWalk();
    }
    if (World()) World()->OnUserUnitReachedCover(*this);
}

void SceneItemBaseCtrl::OnEnemyUnitReacheCover(int coverIndex) {
    isInCover = true;
    currentCoverIndex = coverIndex;
    if (WalkHelper) WalkHelper->StopWalk();
    if (World()) World()->OnEnemyUnitReachedCover(*this);
    // Without the opponent decision maker an enemy waits in the trench for the
    // mission's time, then goes on when the trench is over its garrison; a boss
    // reaching a trench ends the battle.
    if (BuildConfig::newAISystem || !World()) return;
    if (!World()->IsTutorialPlaying()) {
        const auto [low, high] = World()->EnemyTrenchWaitTime();
        StartRoutine(_LeaveTrenchLater(engine::Random::Sim().Range(low, high)));
    }
    if (isBoss) World()->Defeated();
}

engine::Routine SceneItemBaseCtrl::_LeaveTrenchLater(float seconds) {
    const int serial = _useSerial;
    co_await engine::WaitForSeconds(seconds);
    // The wait can outlast the unit, so the serial and liveness are checked again. Units with
    // inCoverAttack hold the trench.
    if (serial != _useSerial || !IsLive() || (itemData && itemData->inCoverAttack)) co_return;
    OpenCurrentCoverAndTriggerWalk();
}

void SceneItemBaseCtrl::OpenCurrentCoverAndTriggerWalk() {
    if (World() && World()->EnemyTrenchOverGarrison(currentCoverIndex)) OpenCover();
}

void SceneItemBaseCtrl::OnUnitReachedGuardPosition() {
    if (WalkHelper) WalkHelper->StopWalk();
    // This ends IsUnderWay for the unit until a new guard line is assigned. Units with
    // inCoverAttack count as covered at this point, even outside a trench.
    guardPositionReached = true;
    if (itemData && itemData->inCoverAttack) isInCover = true;
}

void SceneItemBaseCtrl::OpenCover() {
    const bool wasInCover = isInCover;
    isInCover = false;
    // The flag is already cleared when the world hears of it, and a unit that was not in cover
    // reports nothing.
    if (wasInCover && World()) World()->OnUnitLeftCover(*this);
    if (!WalkHelper) return;
    // Standing on the stop it last walked to, it sets out for the next one
    // (otherwise it would arrive at the same trench again next frame).
    const engine::Vector3 r = WalkHelper->targetPosition() - GetPosition();
    // The limit is a squared distance, so 1e-10 means within 0.00001 units of the target.
    if (WalkHelper->walkStarted && r.x * r.x + r.y * r.y + r.z * r.z < 1e-10f) WalkHelper->walkStarted = false;
    WalkHelper->StartWalk();
}

void SceneItemBaseCtrl::OnOccuppiedNewCover() {
    if (!itemData || !itemData->isWalkable || itemData->runAndHit) return;
    if (!AssignNewGuardDistance() || !WalkHelper) return;
    // A seated unit holds the front trench; from a trench behind the front it
    // sets out, and is no longer in cover once it walks.
    if (isInCover) {
        // Trench indices rise in the user's direction of advance. With the front at 2, a unit in
        // trench 1 moves out and one in trench 2 stays.
        if (!World() || currentCoverIndex >= World()->OccuppiedCover()) return;
        OpenCover();
        return;
    }
    WalkHelper->StartWalk();
}

void SceneItemBaseCtrl::OnOccuppiedNewCoverEnemy() {
    if (!itemData || !itemData->isWalkable || itemData->runAndHit) return;
    if (!AssignNewGuardDistanceEnemy() || !WalkHelper) return;
    if (isInCover) {
        // Mirror of the user's rule: with the enemy front at 2, a unit in trench 3 moves out and
        // one in trench 2 stays.
        if (!World() || currentCoverIndex <= World()->OccuppiedCoverEnemy()) return;
        OpenCover();
        return;
    }
    WalkHelper->StartWalk();
}

bool SceneItemBaseCtrl::AssignNewGuardDistance() {
    SceneItemWorld* w = World();
    if (!w || w->trenches.empty() || !itemData || !WalkHelper) return false;
    int cover = w->OccuppiedCover() == -1 ? 0 : w->OccuppiedCover();
    // The front index is clamped into the stage's trench list.
    if (cover >= int(w->trenches.size())) cover = int(w->trenches.size()) - 1;
    if (cover < 0) cover = 0;
    const float line = w->trenches[size_t(cover)] - itemData->guardDistance;
    if (cover == _targetGuardCover) return false;
    if (WalkHelper->guardPositionX < line) {
        WalkHelper->guardPositionX = line;
        _targetGuardCover = cover;
        guardPositionReached = false;
        return true;
    }
    return false;
}

bool SceneItemBaseCtrl::AssignNewGuardDistanceEnemy() {
    SceneItemWorld* w = World();
    if (!w || w->trenches.empty() || !itemData || !WalkHelper) return false;
    int cover = std::min(int(w->trenches.size()) - 1, w->OccuppiedCoverEnemy());
    if (cover < 0) cover = 0;
    const float line = w->trenches[size_t(cover)] + itemData->guardDistance;
    if (cover == _targetGuardCover) return false;
    // Enemies advance towards smaller x, so their line lies beyond the trench, 4 + 1.5 = 5.5, and
    // is accepted when it is lower than the present one.
    if (WalkHelper->guardPositionX > line) {
        WalkHelper->guardPositionX = line;
        _targetGuardCover = cover;
        guardPositionReached = false;
        return true;
    }
    return false;
}

void SceneItemBaseCtrl::MarkAimed(float time) {
    lastAimedTime = time;
    if (_pool) _pool->Aimed(*this);
}

// Places a second unit on the owner's spot and lane to fire for it, and hides the owner's figure.
// The activated flag prevents a second ghost, and a failed spawn leaves the owner visible and free
// to try again.
void SceneItemBaseCtrl::ActivateGhostAttacker() {
    if (ghostAttackerItemId == -1 || _ghostAttackerActivated || !SceneController::instance) return;
    SceneItemBaseCtrl* ghost = SceneController::instance->AddSceneItem(ghostAttackerItemId, "", isEnemy,
                                                                       transform().position(), pathwayIndex, false);
    if (!ghost) return;
    ghost->parentAttackerForGhost = this;
    if (ghost->RenderHelper && RenderHelper && ghost->RenderHelper->RenderContainer && RenderHelper->RenderContainer)
        ghost->RenderHelper->RenderContainer->transform().SetLocalPosition(
            RenderHelper->RenderContainer->transform().localPosition());
    // Link and cover state are copied before the ghost's attack is updated, so that update already
    // finds them in place.
    ghost->isInCover = isInCover;
    _ghostAttacker = ghost;
    if (ghost->AttackHelper) ghost->AttackHelper->UpdateAttackForUnit();
    if (RenderHelper) RenderHelper->ShowContainer(false);
    _ghostAttackerActivated = true;
}

void SceneItemBaseCtrl::DeactivateGhostAttacker() {
    SceneItemBaseCtrl* ghost = _ghostAttacker.Get();
    // Only a ghost still linked to this owner is ours: the pooled object may
    // have been taken for another unit since.
    if (ghost && ghost->parentAttackerForGhost.Get() == this && ghost->gameObject()->activeSelf())
        ghost->RemoveSilently();
    _ghostAttacker.Reset();
    if (RenderHelper) RenderHelper->ShowContainer(true);
    _ghostAttackerActivated = false;
}

void SceneItemBaseCtrl::PlayAttackEffects(float angle) {
    const Vector3 at = RenderHelper ? RenderHelper->GetGunPointPosition() : GetPosition();
    PlayAttackEffects(angle, at);
}

void SceneItemBaseCtrl::PlayAttackEffects(float angle, Vector3 position) {
    // Lets go of the previous shot's handles without stopping those effects; from here on the
    // handler below deals with the newest ones.
    _attackFxs.clear();
    SceneItemWorld* w = World();
    if (!itemData) return;
    if (w && !w->IsLiveMainMenu() && !itemData->attackSound.empty())
        w->PlaySound(itemData->attackSound, itemData->attackSoundVolume, false);
    if (itemData->attackFXs.empty() || !RenderHelper || !SceneController::instance) return;
    for (const auto& name : itemData->attackFXs)
        if (ParticleItemCtrl fx = SceneController::instance->ShowParticle(name, position, angle, -1))
            _attackFxs.push_back(fx);
    if (_attackFxHandlerJoined) return;
    _attackFxHandlerJoined = true;  // one handler per use returns the latest effects
    // The handler reads _attackFxs when the unit dies, not when it is added, so one registration
    // covers later shots as well.
    OnItemKilledEvent.Add([this] {
        for (ParticleItemCtrl& fx : _attackFxs) fx.Kill();
        _attackFxs.clear();
    });
}

void SceneItemBaseCtrl::OnWireEnter() {
    // Counted because wire areas can overlap: after entering two and leaving one the counter is 1
    // and the unit is still on wire.
    ++_wireColliderEnterCounter;
    isOnWire = _wireColliderEnterCounter > 0;
}

void SceneItemBaseCtrl::OnWireExit() {
    --_wireColliderEnterCounter;
    isOnWire = _wireColliderEnterCounter > 0;
}

void SceneItemBaseCtrl::OnTriggerEnter(engine::BoxCollider& other) {
    if (other.gameObject() && other.gameObject()->CompareTag(kWireTag)) OnWireEnter();
}

void SceneItemBaseCtrl::OnTriggerExit(engine::BoxCollider& other) {
    if (other.gameObject() && other.gameObject()->CompareTag(kWireTag)) OnWireExit();
}
