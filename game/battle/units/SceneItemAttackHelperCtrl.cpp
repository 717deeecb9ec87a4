/*
 * Runs the attack of one battle item, frame by frame. Update filters out items that can't act and
 * sends the rest to the method for their kind; ordinary units pick targets in UpdateAttackForUnit
 * and fire through Attack. Hits are dealt directly, or by DoSplashAttackOnPoint once a projectile
 * lands or a charge goes off. Artillery and aircraft use a routine to open and close a firing
 * window, while their update method fires inside it. Init must run for each new use of the item,
 * since flags, timers and cycle counts carry over otherwise. Routines compare the unit's serial
 * after their waits, because the same object may serve another unit by then.
 */
#include "game/battle/units/SceneItemAttackHelperCtrl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/BuildConfig.h"
#include "game/data/SceneItemData.h"

using engine::Vector3;
using namespace SceneItemIds;

namespace {
float Now() { return float(engine::Time::time()); }
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Pools are named by side, so an enemy's opponents are in the user pool. Null while there is no
// scene director.
SceneItemPooler* OpponentPool(const SceneItemBaseCtrl& u) {
    auto* sc = SceneController::instance;
    if (!sc) return nullptr;
    return u.isEnemy ? &sc->userUnitsPooler : &sc->enemyUnitsPooler;
}
// Widens a stretch of lane so that rounding never leaves out a unit that the
// exact distance test below would take.
float Slack(float x, float range) { return 1e-3f + (std::abs(x) + std::abs(range)) * 1e-6f; }
// Used as -kAnyLane to kAnyLane to scan without a lane limit; the value can be negated without
// overflow.
constexpr int kAnyLane = 1 << 30;
// Degrees from the positive x axis: a target up and to the right at equal distances gives 45, one
// straight to the left 180.
float SignedAngle(Vector3 from, Vector3 to) { return std::atan2(to.y - from.y, to.x - from.x) * 180.f / 3.14159265f; }
}  // namespace

// Prepares the helper for a new use of its unit. The air strike is stopped by its handle here; the
// other routines notice the new serial and end themselves. _attackRange is a copy taken now, so a
// later change of the unit's own attackRange does not reach the code that reads the copy.
void SceneItemAttackHelperCtrl::Init() {
    if (_airStrikeStarted && _airStrikeRoutine.id) StopRoutine(_airStrikeRoutine);
    _airStrikeRoutine = {};
    _grenadeStarted = _airStrikeStarted = false;
    _gasAttackStarted = false;
    _attackCycle = 0;
    _lastHitTime = 0;
    _radius = 0;
    _artilleryPending = _aircraftPending = false;
    _isAttackStartedForUserArtillery = _isAttackStartedForFighterJet = _isAttackStartedForBomber = false;
    _airAttackWaitTimeFinished = false;
    _attackRange = _parent ? _parent->attackRange : 1.f;
    // The random parameter spreads the reload times of units of one kind: a hitSpeed of 1.5 with a
    // parameter of 3 gives 1.8 seconds.
    _hitSpeed = (_parent && _parent->itemData ? _parent->itemData->hitSpeed : 0.f) +
                (_parent ? _parent->randomParameter : 0.f) * 0.1f;
    onReload = onCooldown = onAttack = false;
    reloadTimer = cooldownTimer = attackTimer = 0;
    canAttack = true;
    isAttacking = false;
}

void SceneItemAttackHelperCtrl::Unload() {
    if (_airStrikeStarted && _airStrikeRoutine.id) StopRoutine(_airStrikeRoutine);
    _airStrikeRoutine = {};
    _airStrikeStarted = _grenadeStarted = false;
    _gasAttackStarted = false;
}

void SceneItemAttackHelperCtrl::Update() {
    SceneItemBaseCtrl* u = _parent;
    SceneItemWorld* w = SceneItemWorld::instance;
    // The _Update methods below use _parent, its itemData and the world without checking them
    // again; this guard is what allows that.
    if (!u || !u->itemData || !w || w->WarEnded() || !u->finishedEntry || w->IsPaused() || !w->WarStarted() ||
        u->isDestroyed)
        return;
    const auto& r = *u->itemData;
    // An air strike may have no ordinary hit points, so an item is passed over when both values
    // are 0 or less.
    if (u->hitPoints <= 0 && r.airHitPoints <= 0) return;
    // The order decides for items that fit several cases: a trigger item is handled as such
    // whatever its id, and the two aircraft are taken out before the general drag-and-drop case.
    if (r.isTriggerItem) _UpdateTriggerItem();
    else if (r.itemId == BOMBER) _UpdateAircraft(true);
    else if (r.itemId == FIGHTER_JET) _UpdateAircraft(false);
    else if (r.dragAndDrop) _UpdateAirStrike();
    else if (r.itemId == GAS) _UpdateGas();
    else if (r.itemId == USER_ARTILLERY) _UpdateArtillery();
    else if (r.itemId == GRANADE) _UpdateGrenade();
    else UpdateAttackForUnit();
}

// Advances the three timers and tells whether the unit may fire this frame, so it should run once
// per frame. Reload separates single shots; the attack window runs from the first shot of a burst,
// and its end starts the cooldown. With a reload of 0.5, a hitTime of 2 and a cooldown of 3, the
// unit fires every half second for about 2 seconds and then pauses for 3.
bool SceneItemAttackHelperCtrl::_CheckAttackConditions() {
    const float dt = engine::Time::deltaTime();
    const auto& r = *_parent->itemData;
    canAttack = true;
    if (onReload) {
        reloadTimer += dt;
        if (reloadTimer >= _hitSpeed) onReload = false;
        else canAttack = false;
    }
    if (onCooldown) {
        cooldownTimer += dt;
        if (cooldownTimer >= r.cooldownTime) onCooldown = false;
        // Also set in the frame the cooldown ends, so firing resumes one frame later.
        canAttack = false;
    }
    if (onAttack) {
        attackTimer += dt;
        if (attackTimer >= r.hitTime) {
            onAttack = false;
            if (r.cooldownTime > 0) {
                onCooldown = true;
                cooldownTimer = 0;
            }
        }
    }
    // This item does not fire through the unit logic at all, though its timers keep running.
    if (r.itemId == SPY_GIRL) canAttack = false;
    return canAttack;
}

// Tells whether a soldier of the firing side, other than the shooter, stands near the target on
// its lane or a neighbouring one. The distance is checked again inside the scan because _Scan
// widens the stretch it is given.
bool SceneItemAttackHelperCtrl::_OwnSoldierNear(const SceneItemBaseCtrl& target, float radius) const {
    auto* sc = SceneController::instance;
    if (!sc || !_parent) return false;
    const SceneItemPooler& own = _parent->isEnemy ? sc->enemyUnitsPooler : sc->userUnitsPooler;
    // Both drawn up to 0.54 off their places (their formation offsets).
    const float reach = radius + 1.1f;
    bool near = false;
    _Scan(own, target.pathwayIndex - 1, target.pathwayIndex + 1, target.currentPositionX - reach,
          target.currentPositionX + reach, [&](int i) {
              const SceneItemBaseCtrl* c = own.At(i);
              if (!c || c == _parent || !c->IsLive() || !c->itemData || c->itemData->healthPoints <= 0) return true;
              if (std::abs(c->currentPositionX - target.currentPositionX) > reach) return true;
              near = true;
              return false;
          });
    return near;
}

// healthPoints comes from the item's data, not from its current state: a kind defined with 0
// health can't be aimed at, however its instance is doing.
bool SceneItemAttackHelperCtrl::_IsTargetable(const SceneItemBaseCtrl& c) const {
    return c.objectActive() && !c.waitingToUnload && c.initialShieldEnded && c.itemData &&
           c.itemData->healthPoints != 0 && c.itemData->isAttackableByUnits;
}

// The callback returns true to go on and false to stop. It may be handed units slightly outside
// the stretch, so callers that need an exact limit test the distance themselves.
template <class Fn>
void SceneItemAttackHelperCtrl::_Scan(const SceneItemPooler& pool, int laneLo, int laneHi, float xLo, float xHi,
                                      Fn&& fn) {
    const float slack = Slack(xLo, xHi - xLo);
    pool.ScanStretch(laneLo, laneHi, xLo - slack, xHi + slack, fn);
}

// One frame of an ordinary unit: advance the timers, decide whether it may fire from where it
// stands, collect targets, then attack or walk on. Splash units take everything in range as
// targets; the others choose a single one.
void SceneItemAttackHelperCtrl::UpdateAttackForUnit() {
    SceneItemBaseCtrl* u = _parent;
    if (!u || !u->itemData) return;
    const auto& r = *u->itemData;
    if (!_CheckAttackConditions()) {
        if (r.isWalkable) {
            if (u->WalkHelper) u->WalkHelper->StartWalk();
        } else if (onCooldown && u->RenderHelper) {
            u->RenderHelper->SetState(Data::State::IDLE);
        }
        if (onReload) u->ActivateGhostAttacker();
        return;
    }
    u->DeactivateGhostAttacker();
    // A walking unit fires once it holds its line: at its guard line, or seated in
    // a trench (the line lies past the front trench, so a seated unit would
    // otherwise never fire at the enemy in the next trench). On its way there it
    // fires at what is within its range as it goes, and walks on when nothing is:
    // a squad sent on from its trench would otherwise walk into the enemy's fire
    // without answering it once.
    const bool underWay =
        u->IsUnderWay() && u->WalkHelper && (u->WalkHelper->walkStarted || u->WalkHelper->walkAfterReload);
    auto holdFire = [&] {
        // Sent on while it reloaded, it sets out now (it would otherwise stand in
        // the open, neither walking nor firing).
        if (u->WalkHelper && u->WalkHelper->walkAfterReload) u->WalkHelper->StartWalk();
    };
    // Holds back a walking unit that is neither at its guard line, nor in cover, nor under way.
    // Items that can't walk and those with runAndHit fire from anywhere.
    if (r.isWalkable && !r.runAndHit && !u->guardPositionReached && !u->isInCover && !underWay) {
        holdFire();
        return;
    }

    SceneItemPooler* pool = OpponentPool(*u);
    if (!pool) return;
    const float ux = u->GetPositionX();
    const bool splash = r.splashAttackRadius > 0;
    // A shared buffer that the splash methods fill as well, so it is emptied before each use.
    _targets.clear();
    // A live target on this or a neighbouring lane, ahead of the unit; d is its x distance.
    auto inFront = [&](SceneItemBaseCtrl* c, float& d) {
        if (!c || !_IsTargetable(*c)) return false;
        if (r.isAttackBuilding && c->itemData->isVehicle) return false;
        if (r.attackTrenchOnly && !c->isInCover) return false;
        if (std::abs(c->pathwayIndex - u->pathwayIndex) > 1) return false;
        // The sign gives the direction: a user unit at x 5 sees an enemy at 3 as d = -2, behind
        // it, and ignores it. Equal x passes for both sides.
        d = c->currentPositionX - ux;
        return !((!u->isEnemy && d < 0) || (u->isEnemy && d > 0));
    };
    if (splash) {
        const int id = r.itemId;
        const bool skipVehicles = id == SNIPER || id == ARTILLERY || id == BAZOOKA_GUY || id == M4_SHERMAN;
        // A trench caps the range at 9; it never lengthens it.
        const float range = (BuildConfig::newWorldOrder && u->isInCover && id != SNIPER) ? std::min(9.f, u->attackRange)
                                                                                         : u->attackRange;
        // The stretch reaches to one side only, the one the unit faces: smaller x for an enemy,
        // larger x for a user unit.
        _Scan(*pool, u->pathwayIndex - 1, u->pathwayIndex + 1, u->isEnemy ? ux - range : ux,
              u->isEnemy ? ux : ux + range, [&](int i) {
                  SceneItemBaseCtrl* c = pool->At(i);
                  float d = 0;
                  if (!inFront(c, d) || !c->finishedEntry) return true;
                  if (skipVehicles && c->itemData->isVehicle) return true;
                  if (std::abs(d) <= range) _targets.push_back(c);
                  return true;
              });
        // A shell bursts where its first target stands: a gun holds its fire on an
        // enemy whose burst would reach its own side's soldiers beside it.
        if (r.isProjectile && !_targets.empty()) {
            // Attack aims a projectile at the first entry, so the first target with no friend
            // beside it is moved there and the rest keep their order: A, B, C with B clear becomes
            // B, A, C. If none is clear the list is emptied and the gun stays silent.
            auto clear = std::find_if(_targets.begin(), _targets.end(), [&](const SceneItemBaseCtrl* t) {
                return !_OwnSoldierNear(*t, r.splashAttackRadius);
            });
            if (clear == _targets.end()) _targets.clear();
            else std::rotate(_targets.begin(), clear, clear + 1);
        }
        if (!_targets.empty()) {
            // A unit that may fire only from cover leaves here with its target in sight, without
            // starting a reload or walking on.
            if (r.inCoverAttack && !u->isInCover) return;
            Attack(_targets, true, true);
        } else if (underWay) {
            isAttacking = false;
            holdFire();
        } else {
            isAttacking = false;
            if (!u->isInCover && u->WalkHelper) u->WalkHelper->StartWalk();
        }
        return;
    }

    // A trench caps the range here whatever newWorldOrder says: 12 becomes 9, while 6 stays 6.
    const float range = u->isInCover ? std::min(9.f, _attackRange) : _attackRange;
    const float now = Now();
    SceneItemBaseCtrl *affinityPick = nullptr, *freshPick = nullptr, *oldestPick = nullptr;
    int bestAffinity = 100;
    float oldest = 0;
    const bool limitVehicles = r.itemId == BAZOOKA_GUY || r.itemId == SNIPER;
    auto inReach = [&](SceneItemBaseCtrl* c, float& d) {
        if (!inFront(c, d)) return false;
        // These two items take on a vehicle only within 4, even when their range is longer.
        if (limitVehicles && c->itemData->isVehicle && std::abs(d) > 4) return false;
        return std::abs(d) <= range;
    };
    const float xLo = u->isEnemy ? ux - range : ux, xHi = u->isEnemy ? ux : ux + range;
    if (r.attackAffinity.empty()) {
        // Every candidate counts alike, so one pass in any order finds what the
        // scan in pool order would: the fresh pick is the highest index not aimed
        // at for a second, else the oldest pick has the most time since it was
        // aimed at (the highest index of equals). The pool's own copies of x and
        // lastAimedTime rule out most candidates; only one that would win is
        // looked at closely.
        const float slack = Slack(xLo, xHi - xLo);
        int freshIndex = -1, oldestIndex = -1;
        pool->ForEachInStretch(u->pathwayIndex - 1, u->pathwayIndex + 1, xLo - slack, xHi + slack, [&](int i) {
            const float t = now - pool->AimedAt(i);
            const bool fresh = t > 1.f && i > freshIndex;
            // Skips candidates that can't win before the costlier look at the unit. Once a fresh
            // one is found, only a fresh one with a higher index counts: ages of 0.4 at index 7,
            // 1.5 at index 3 and 2.0 at index 1 choose index 3, because among fresh candidates the
            // index decides and not the age.
            if (!fresh && (freshIndex >= 0 || !(t > 0 && (t > oldest || (t == oldest && i > oldestIndex))))) return;
            SceneItemBaseCtrl* c = pool->At(i);
            float d = 0;
            if (!inReach(c, d)) return;
            if (fresh) {
                freshIndex = i;
                freshPick = c;
            } else {
                oldest = t;
                oldestIndex = i;
                oldestPick = c;
            }
        });
        // Marked after the scan, so that candidates overtaken on the way keep their own times. The
        // mark makes other shooters prefer someone else for the next second, which spreads the
        // fire over the opponents.
        if (freshPick) freshPick->MarkAimed(now);
    } else
        // The stretch in scan order: an affinity pick may come after the fresh one.
        _Scan(*pool, u->pathwayIndex - 1, u->pathwayIndex + 1, xLo, xHi, [&](int i) {
            SceneItemBaseCtrl* c = pool->At(i);
            float d = 0;
            if (!inReach(c, d)) return true;
            const int* affinity = r.attackAffinity.Find(c->itemData->itemId);
            if (affinity) {
                // The lowest affinity value wins, and the first found wins a tie. A listed kind is
                // not considered as a fresh or oldest pick, so with bestAffinity starting at 100
                // an entry of 100 or more keeps that kind from being chosen.
                if (*affinity < bestAffinity) {
                    bestAffinity = *affinity;
                    affinityPick = c;
                }
                return true;
            }
            const float t = now - c->lastAimedTime;
            if (!freshPick && t > 1.f) {
                freshPick = c;
                c->MarkAimed(now);
            }
            if (t > 0 && t > oldest) {
                oldest = t;
                oldestPick = c;
            }
            return true;
        });
    // Preference order: listed affinity, then a target not aimed at for over a second, then the
    // one left alone longest. With all of them aimed at within the last second, the oldest pick
    // keeps the unit firing.
    SceneItemBaseCtrl* target = affinityPick ? affinityPick : (freshPick ? freshPick : oldestPick);
    if (target) {
        if (r.inCoverAttack && !u->isInCover) return;
        _targets.push_back(target);
        Attack(_targets, false, true);
    } else if (underWay) {
        isAttacking = false;
        holdFire();
    } else {
        isAttacking = false;
        if (!u->isInCover && r.isWalkable && r.runAndHit && u->WalkHelper) u->WalkHelper->StartWalk();
    }
}

// Fires one shot at the given targets and starts the reload. The caller has checked range and
// readiness; an empty list does nothing. A projectile deals its damage on landing, through
// OnArrivedProjectile, while other shots hit at once.
void SceneItemAttackHelperCtrl::Attack(const std::vector<SceneItemBaseCtrl*>& targets, bool isSplashAttack,
                                       bool attackFXNeeded) {
    SceneItemBaseCtrl* u = _parent;
    if (!u || !u->itemData || targets.empty()) return;
    const auto& r = *u->itemData;
    isAttacking = true;
    if (SceneItemWorld::instance) SceneItemWorld::instance->OnShot(*u);
    // A unit under way fires on the move; any other stops to fire.
    if (u->WalkHelper && !u->IsUnderWay()) u->WalkHelper->StopWalk();
    if (u->RenderHelper) u->RenderHelper->SetState(Data::State::ATTACK);
    if (r.isProjectile) {
        Vector3 aim = targets.front()->GetActualPosition();
        if (r.attackTrenchOnly) {
            SceneItemWorld* w = SceneItemWorld::instance;
            const SceneItemBaseCtrl* inCover = nullptr;
            for (auto* t : targets)
                if (t->isInCover) {
                    inCover = t;
                    break;
                }
            // A trench-only weapon aims at the first target in cover; failing that, at the first
            // known trench at ground level.
            if (inCover) aim = inCover->GetPosition();
            else if (w && !w->trenches.empty()) aim = Vector3(w->trenches[0], w->groundLevelY, 0);
        }
        if (SceneController::instance) SceneController::instance->DropProjectile(r.linkedProjectile, u, aim);
    } else {
        // Copy: a hit may kill a unit whose death changes the caller's list.
        const std::vector<SceneItemBaseCtrl*> list = targets;  // NOLINT(performance-unnecessary-copy-initialization)
        for (auto* t : list) {
            if (isSplashAttack) {
                const float radius = r.splashAttackRadius;
                // Damage falls off in a straight line with the distance from the shooter: with 50
                // hitPoints and a radius of 4, a target 1 away receives 0.75 * 50 = 37.5, and one
                // at 4 or more receives 0.
                const float f =
                    radius > 0 ? Clamp01(1.f - std::abs(t->currentPositionX - u->currentPositionX) / radius) : 0.f;
                t->OnReceiveHit(f * float(u->hitPoints), u);
            } else {
                t->OnReceiveHit(*u);
            }
        }
        if (attackFXNeeded) {
            // Effects point along the unit's facing. A building attacker with a single target
            // turns them along the line from its gun to that target instead.
            float angle = u->isEnemy ? 180.f : 0.f;
            if (r.isAttackBuilding && list.size() == 1 && u->RenderHelper) {
                const auto* tr = list.front()->RenderHelper;
                const Vector3 to = tr && tr->RenderContainer ? tr->RenderContainer->transform().position()
                                                             : list.front()->GetPosition();
                angle = SignedAngle(u->RenderHelper->GetGunPointPosition(), to);
            }
            u->PlayAttackEffects(angle);
        }
    }
    onReload = true;
    reloadTimer = 0;
    // The window is not restarted by later shots, so hitTime counts from the first shot of a burst
    // while the reload begins anew with every shot.
    if (!onAttack) {
        onAttack = true;
        attackTimer = 0;
    }
}

// The damage at the centre of a blast. Under newWorldOrder, drag-and-drop items other than the
// mine use their airHitPoints; the rest use the unit's hitPoints.
float SceneItemAttackHelperCtrl::_SplashBase() const {
    const auto& r = *_parent->itemData;
    if (r.dragAndDrop && r.itemId != MINE && BuildConfig::newWorldOrder) return float(r.airHitPoints);
    return float(_parent->hitPoints);
}

// Hits units around a point with damage that falls to 0 at the radius: with a base of 100 and a
// radius of 2, a unit 0.5 away receives 75. Victims are collected first and hit afterwards, from a
// copy, so deaths do not disturb the walk through the pools. With includeAllUnits the blast hurts
// both sides.
void SceneItemAttackHelperCtrl::DoSplashAttackOnPoint(Vector3 point, float radius, bool includeAllUnits) {
    SceneItemBaseCtrl* u = _parent;
    auto* sc = SceneController::instance;
    if (!u || !u->itemData || !sc || radius <= 0) return;  // no radius, no splash
    const float base = _SplashBase();
    _targets.clear();
    auto collect = [&](SceneItemPooler& pool, bool forward) {
        const int n = pool.Count();
        for (int k = 0; k < n; ++k) {
            SceneItemBaseCtrl* c = pool.At(forward ? k : n - 1 - k);
            // The blast's own item is not in it: a mine that goes off is spent, not killed.
            if (!c || c == u || !c->gameObject()->activeInHierarchy() || c->waitingToUnload || !c->itemData ||
                c->itemData->healthPoints == 0)
                continue;
            // Collected by x alone, whatever the lane. Under newWorldOrder the damage then uses
            // the full distance, so a unit at the same x but further than the radius in y is
            // collected and receives 0.
            if (std::abs(c->transform().position().x - point.x) <= radius) _targets.push_back(c);
        }
    };
    if (includeAllUnits) {
        collect(sc->userUnitsPooler, true);
        collect(sc->enemyUnitsPooler, false);
    } else {
        collect(u->isEnemy ? sc->userUnitsPooler : sc->enemyUnitsPooler, !u->isEnemy);
    }
    const std::vector<SceneItemBaseCtrl*> list = _targets;
    for (auto* c : list) {
        if (!c->initialShieldEnded) continue;
        const float dist = BuildConfig::newWorldOrder ? Vector3::Distance(point, c->GetActualPosition())
                                                      : std::abs(point.x - c->currentPositionX);
        c->OnReceiveHit(Clamp01(1.f - dist / radius) * base, u);
    }
}

// Sets off the unit's own charge for both sides. The unit stays on the field; the caller has to
// unload it.
void SceneItemAttackHelperCtrl::ExplosionAtPosition(Vector3 position) {
    SceneItemBaseCtrl* u = _parent;
    if (!u || !u->itemData) return;
    u->PlayAttackEffects(0);
    if (SceneItemWorld::instance) SceneItemWorld::instance->OnShot(*u);
    DoSplashAttackOnPoint(position, u->itemData->splashAttackRadius, true);
    const int id = u->itemData->itemId;
    if ((id == TIME_BOMB || id == MINE) && SceneItemWorld::instance) SceneItemWorld::instance->ShakeCamera(0.1f, 0.3f);
}

// Called by the projectile when it lands, after it has checked that this is still the unit that
// fired. The blast includes the shooter's own side, which is why UpdateAttackForUnit looks for
// friends beside the target before firing.
void SceneItemAttackHelperCtrl::OnArrivedProjectile(Vector3 target) {
    SceneItemBaseCtrl* u = _parent;
    if (!u || !u->itemData) return;
    u->PlayAttackEffects(0, target);
    const auto& r = *u->itemData;
    DoSplashAttackOnPoint(target, r.isAirUnit ? r.airSplashAttackRadius : r.splashAttackRadius, true);
    if (SceneItemWorld::instance) SceneItemWorld::instance->ShakeCamera(0.05f, 0.2f);
}

void SceneItemAttackHelperCtrl::_UpdateTriggerItem() {
    SceneItemBaseCtrl* u = _parent;
    SceneItemPooler* pool = OpponentPool(*u);
    if (!pool) return;
    // Any opponent in range will do; on any lane.
    bool triggered = false;
    // Opponents on both sides of the item count, unlike for a unit, which looks only ahead.
    _Scan(*pool, -kAnyLane, kAnyLane, u->currentPositionX - _attackRange, u->currentPositionX + _attackRange,
          [&](int i) {
              SceneItemBaseCtrl* c = pool->At(i);
              if (!c || !_IsTargetable(*c)) return true;
              triggered = std::abs(c->currentPositionX - u->currentPositionX) <= _attackRange;
              return !triggered;
          });
    if (triggered) {
        // The explosion comes before Unload, since the blast reads its damage and radius from the
        // unit.
        ExplosionAtPosition(u->GetPosition());
        u->Unload();
    }
}

// Drives a gas cloud through its life: the first call starts it and tells the world, later calls
// widen it and hurt units at intervals, and once hitTime has passed the unit is killed and the
// world told of the end. The start and end notices carry the same side.
void SceneItemAttackHelperCtrl::_UpdateGas() {
    SceneItemBaseCtrl* u = _parent;
    SceneItemWorld* w = SceneItemWorld::instance;
    const auto& r = *u->itemData;
    const float now = Now();
    if (!_gasAttackStarted) {
        _gasAttackStarted = true;
        _gasAttackStartTime = now;
        _radius = 0;
        if (u->RenderHelper) u->RenderHelper->SetState(Data::State::ATTACK);
        w->OnGasAttackStarted(u->isEnemy);
    }
    if (now - _gasAttackStartTime >= r.hitTime) {
        u->Kill();
        if (u->RenderHelper) u->RenderHelper->SetState(Data::State::DESTROYED);
        _gasAttackStarted = false;
        w->OnGasAttackEnded(u->isEnemy);
        return;
    }
    // The cloud grows every frame, but hits come once per _hitSpeed. At a speed of 0.5 it reaches
    // 2 after 4 seconds; the hits below cap it at half the attack range.
    _radius += engine::Time::deltaTime() * r.splashAttackRadiusSpeed;
    if (now - _lastHitTime < _hitSpeed) return;
    _lastHitTime = now;
    auto* sc = SceneController::instance;
    if (!sc) return;
    const float radius = std::clamp(_radius, 0.f, u->attackRange / 2);
    const float ux = u->currentPositionX;
    // The cloud drifts on until it lies over the opponent, and settles there.
    bool overOpponent = false;
    _targets.clear();
    for (SceneItemPooler* pool : {&sc->userUnitsPooler, &sc->enemyUnitsPooler}) {
        // True for the pool of the cloud's own side: both comparisons are true for an enemy cloud
        // over the enemy pool, both false for a user cloud over the user pool.
        const bool own = (pool == &sc->enemyUnitsPooler) == u->isEnemy;
        const size_t first = _targets.size();
        _Scan(*pool, -kAnyLane, kAnyLane, ux - radius, ux + radius, [&](int i) {
            SceneItemBaseCtrl* c = pool->At(i);
            if (!c || c == u || !_IsTargetable(*c)) return true;
            const float d = c->currentPositionX - ux;
            if (std::abs(d) > radius) return true;
            // It drifts away from its own side's soldiers behind it.
            if (own && (u->isEnemy ? d > 0 : d < 0)) return true;
            if (!own) overOpponent = true;
            _targets.push_back(c);
            return true;
        });
        std::reverse(_targets.begin() + std::ptrdiff_t(first), _targets.end());  // pool order
    }
    if (u->WalkHelper && u->itemData->isWalkable) {
        // Checked at hit times only, so the cloud may drift for up to one hit interval after
        // reaching an opponent. When the last one is gone it moves on again.
        if (overOpponent && u->WalkHelper->walkStarted) {
            u->WalkHelper->StopWalk();
            if (u->RenderHelper) u->RenderHelper->SetState(Data::State::ATTACK);
        } else if (!overOpponent && !u->WalkHelper->walkStarted) {
            u->WalkHelper->StartWalk();
        }
    }
    const std::vector<SceneItemBaseCtrl*> list = _targets;
    // Gas hits everyone inside alike, with no falloff towards the edge.
    for (auto* c : list) c->OnReceiveHit(*u);
}

// Goes off 0.3 seconds after the first update, then removes the unit. The serial check comes
// first, because the object may have been given to another unit during the wait.
engine::Routine SceneItemAttackHelperCtrl::_GrenadeRoutine(int serial) {
    co_await engine::WaitForSeconds(0.3);
    SceneItemBaseCtrl* u = _parent;
    if (!u || u->useSerial() != serial || !u->itemData) co_return;
    _radius = u->itemData->splashAttackRadius;
    u->PlayAttackEffects(0);
    if (SceneItemWorld::instance) SceneItemWorld::instance->OnShot(*u);
    DoSplashAttackOnPoint(u->GetPosition(), _radius, true);
    if (SceneItemWorld::instance) SceneItemWorld::instance->ShakeCamera(0.05f, 0.2f);
    u->Unload();
}

void SceneItemAttackHelperCtrl::_UpdateGrenade() {
    // The flag stays set after the blast, until Init or Unload clears it, so one use throws one
    // grenade.
    if (_grenadeStarted) return;
    _grenadeStarted = true;
    StartRoutine(_GrenadeRoutine(_parent->useSerial()));
}

// Opens the barrage's firing window after a random delay, closes it again, and kills the unit once
// a limited barrage has fired all its shells. The shells themselves come from _UpdateArtillery.
engine::Routine SceneItemAttackHelperCtrl::_ArtilleryRoutine(int serial) {
    SceneItemBaseCtrl* u = _parent;
    const auto& r = *u->itemData;
    co_await engine::WaitForSeconds(engine::Random::Sim().Range(r.attackStartTimeMin, r.attackStartTimeMax));
    _artilleryPending = false;
    if (u->useSerial() != serial || u->isDestroyed) co_return;
    _radius = r.splashAttackRadiusSpeed > 0 ? 0.f : r.splashAttackRadius;
    _isAttackStartedForUserArtillery = true;
    // The window is as long as its shells need: a _hitSpeed of 1.5 with 4 cycles gives 6 seconds.
    // Unlimited artillery, with attackCycles of -1, gets a window of one _hitSpeed, and
    // _UpdateArtillery then starts the next one.
    co_await engine::WaitForSeconds(_hitSpeed * float(std::max(r.attackCycles, 1)));
    if (u->useSerial() != serial) co_return;
    _isAttackStartedForUserArtillery = false;
    // A barrage of a set number of shells leaves after its last one instead of
    // holding its place on the field for the rest of the battle.
    if (r.attackCycles == -1 || _attackCycle < r.attackCycles) co_return;
    co_await engine::WaitForSeconds(1);
    if (u->useSerial() == serial && !u->isDestroyed) u->Kill();
}

void SceneItemAttackHelperCtrl::_UpdateArtillery() {
    SceneItemBaseCtrl* u = _parent;
    const auto& r = *u->itemData;
    if (!_isAttackStartedForUserArtillery) {
        // The pending flag keeps the frames during the start delay from starting a routine each. A
        // limited barrage gets a new window while shells remain.
        if (!_artilleryPending && (r.attackCycles == -1 || _attackCycle < r.attackCycles)) {
            _artilleryPending = true;
            StartRoutine(_ArtilleryRoutine(u->useSerial()));
        }
        return;
    }
    if (r.splashAttackRadiusSpeed > 0) _radius += engine::Time::deltaTime() * r.splashAttackRadiusSpeed;
    const float now = Now();
    if (now - _lastHitTime < _hitSpeed) return;
    // Shells land between the unit's position and half its attack range towards larger x. The
    // generator is the simulation's, as for the other random values in this class.
    const float dx = engine::Random::Sim().Range(0.f, u->attackRange / 2);
    const Vector3 at = u->GetPosition() + Vector3(dx, 0, 0);
    transform().SetPosition(at);
    u->PlayAttackEffects(0);
    _lastHitTime = now;
    if (SceneItemWorld::instance) SceneItemWorld::instance->OnShot(*u);
    DoSplashAttackOnPoint(at, _radius, true);
    ++_attackCycle;
}

// Runs a strike in waves: wait, move the unit to a random spot near the drop point, show the
// effects, and deal the blast half a second later. Each offset is taken from the starting
// position, so the waves scatter around it and do not wander off.
engine::Routine SceneItemAttackHelperCtrl::_AirStrikeRoutine(int serial) {
    SceneItemBaseCtrl* u = _parent;
    const auto& r = *u->itemData;
    _airAttackWaitTimeFinished = false;
    const Vector3 start = u->GetPosition();
    if (r.itemId == GAS_AIR && SceneController::instance)
        SceneController::instance->ShowParticle("SmokeParticleSystem", start, 0, 7);
    co_await engine::WaitForSeconds(r.airAttackWaitTime);
    if (u->useSerial() != serial) co_return;
    _airAttackWaitTimeFinished = true;
    float shift = 0;
    auto& rnd = engine::Random::Sim();
    for (int wave = 0; wave < r.airWavesCount; ++wave) {
        // For ANTI_TANK each wave lies 0.5 further to the left on average: with a range of 2, the
        // third wave falls between -3 and 1.
        const float dx = rnd.Range(-r.airAttackRange, r.airAttackRange) - shift;
        const float dy = float(rnd.Range(-1, 2));
        u->SetPosition(start + Vector3(dx, dy, 0));
        u->PlayAttackEffects(0);
        _radius = r.airSplashAttackRadius;
        co_await engine::WaitForSeconds(0.5);
        // Checked after every wait in the loop: a wave must not go off from an object that has
        // passed to another unit in the meantime.
        if (u->useSerial() != serial) co_return;
        if (SceneItemWorld::instance) SceneItemWorld::instance->OnShot(*u);
        DoSplashAttackOnPoint(u->GetPosition(), _radius, true);
        if (r.airHitPoints > 0 && SceneItemWorld::instance) SceneItemWorld::instance->ShakeCamera(0.05f, 0.2f);
        if (r.itemId == ANTI_TANK) shift += 0.5f;
        co_await engine::WaitForSeconds(r.airHitSpeed);
        if (u->useSerial() != serial) co_return;
    }
    // Cleared before the unit is unloaded, so that Unload finds no strike to stop while this
    // routine is still running.
    _airStrikeStarted = false;
    _airStrikeRoutine = {};
    if (r.hitTime == 0) u->Unload();
}

void SceneItemAttackHelperCtrl::_UpdateAirStrike() {
    SceneItemBaseCtrl* u = _parent;
    const auto& r = *u->itemData;
    // _airAttackWaitTimeFinished stays true after the last wave and bars a second strike until
    // Init resets it; the other two conditions cover the time while the strike runs.
    if (!_airStrikeStarted && _airStrikeRoutine.id == 0 && !_airAttackWaitTimeFinished) {
        _airStrikeStarted = true;
        const int serial = u->useSerial();
        _airStrikeRoutine = StartRoutine(_AirStrikeRoutine(serial));
        if (r.hitTime > 0) {
            engine::Ref<SceneItemBaseCtrl> ref(u);
            auto& sched = engine::Engine::Current().scheduler();
            // A strike with a hitTime leaves on this timer, not after its last wave. The timer
            // outlives the frame, so it holds a reference and the serial instead of the bare
            // pointer, and does nothing if the unit is gone or reused.
            sched.AddTimer(
                r.hitTime,
                [ref, serial] {
                    // The same strike, still on the field: it leaves.
                    SceneItemBaseCtrl* s = ref.Get();
                    if (s && s->useSerial() == serial && s->IsLive()) s->Unload();
                },
                false, nullptr);
        }
    }
    // Once its waiting time is over, a strike with hit points of its own also shoots like a unit,
    // alongside its waves.
    if (!_airAttackWaitTimeFinished || r.hitPoints <= 0) return;
    _FireLikeUnit();
}

// Shoots at opponents in range on every lane and on both sides, without the lane and facing rules
// of UpdateAttackForUnit. Units still entering are spared. Attack is asked to leave out its
// effects, as the strike's waves show their own.
void SceneItemAttackHelperCtrl::_FireLikeUnit() {
    SceneItemBaseCtrl* u = _parent;
    const auto& r = *u->itemData;
    if (!_CheckAttackConditions() || r.attackRange <= 0) return;
    SceneItemPooler* pool = OpponentPool(*u);
    if (!pool) return;
    _targets.clear();
    const Vector3 up = u->GetActualPosition();
    for (int i = pool->Count() - 1; i >= 0; --i) {
        SceneItemBaseCtrl* c = pool->At(i);
        if (!c || !_IsTargetable(*c) || !c->finishedEntry) continue;
        const float d = BuildConfig::newWorldOrder ? Vector3::Distance(up, c->GetActualPosition())
                                                   : std::abs(c->currentPositionX - u->currentPositionX);
        if (d <= u->attackRange) _targets.push_back(c);
    }
    if (_targets.empty()) {
        isAttacking = false;
        return;
    }
    Attack(_targets, r.splashAttackRadius > 0, false);
}

// Times an aircraft's pass: a random delay, the sound, the firing window, a short wait, then the
// unit is killed. _UpdateAircraft does the firing while the window is open.
engine::Routine SceneItemAttackHelperCtrl::_AircraftRoutine(int serial, bool bomber) {
    SceneItemBaseCtrl* u = _parent;
    const auto& r = *u->itemData;
    if (u->RenderHelper) u->RenderHelper->SetState(Data::State::ATTACK);
    co_await engine::WaitForSeconds(engine::Random::Sim().Range(r.attackStartTimeMin, r.attackStartTimeMax));
    if (u->useSerial() != serial) co_return;
    if (SceneItemWorld::instance) SceneItemWorld::instance->PlaySound("aircraft", 1, false);
    if (u->isDestroyed) co_return;
    _radius = bomber ? r.airSplashAttackRadius : (r.splashAttackRadiusSpeed > 0 ? 0.f : r.splashAttackRadius);
    (bomber ? _isAttackStartedForBomber : _isAttackStartedForFighterJet) = true;
    // Sized to the number of shots: an airHitSpeed of 0.25 with 8 cycles keeps the window open for
    // 2 seconds.
    co_await engine::WaitForSeconds(r.airHitSpeed * float(std::max(r.attackCycles, 1)));
    if (u->useSerial() != serial) co_return;
    (bomber ? _isAttackStartedForBomber : _isAttackStartedForFighterJet) = false;
    co_await engine::WaitForSeconds(bomber ? 3.0 : 2.0);
    if (u->useSerial() != serial) co_return;
    u->Kill();
}

void SceneItemAttackHelperCtrl::_UpdateAircraft(bool bomber) {
    SceneItemBaseCtrl* u = _parent;
    const auto& r = *u->itemData;
    bool& open = bomber ? _isAttackStartedForBomber : _isAttackStartedForFighterJet;
    if (!open) {
        if (!_aircraftPending && _attackCycle < r.attackCycles) {
            // Not cleared when the pass is over, so an aircraft makes one pass until Init runs
            // again.
            _aircraftPending = true;
            const float run = bomber ? 8.f : 4.f;
            // The shots are spread evenly over the run, starting behind the unit. A user bomber at
            // x 10 with 4 cycles steps by 2 and aims at 8, 10, 12 and 14; a fighter jet steps by 1
            // and aims at 8, 9, 10 and 11.
            _runStep = run / float(std::max(r.attackCycles, 1));
            const float back = bomber ? run * 0.25f : run * 0.5f;
            _runAimPos = u->GetPosition() + Vector3(u->isEnemy ? back : -back, 0, 0);
            _runInitialPosY = u->GetPosition().y;
            StartRoutine(_AircraftRoutine(u->useSerial(), bomber));
        }
        return;
    }
    const float now = Now();
    if (now - _lastHitTime < r.airHitSpeed) return;
    // Scattered around the height stored at the start, so the random offsets do not add up from
    // shot to shot.
    const float y = _runInitialPosY + engine::Random::Sim().Range(-1.5f, 1.5f);
    const Vector3 aim(_runAimPos.x, y, _runAimPos.z);
    auto* sc = SceneController::instance;
    if (bomber) {
        // A bomb hurts when it lands, through OnArrivedProjectile; the fighter jet's shot below
        // deals its blast at once.
        if (sc) sc->DropProjectile(r.linkedProjectile, u, aim);
    } else {
        if (sc) {
            for (const auto& fx : r.attackFXs) sc->ShowParticle(fx, aim, 0, 10);
            if (u->RenderHelper) {
                const Vector3 gun = u->RenderHelper->GetGunPointPosition();
                sc->ShowParticle("Trail01", gun, SignedAngle(gun, aim), 1);
            }
        }
        SceneItemWorld* w = SceneItemWorld::instance;
        if (w && !w->IsLiveMainMenu() && !r.attackSound.empty())
            w->PlaySound(r.attackSound, r.attackSoundVolume, false);
        DoSplashAttackOnPoint(aim, r.airSplashAttackRadius, true);
    }
    _lastHitTime = now;
    if (SceneItemWorld::instance) SceneItemWorld::instance->OnShot(*u);
    ++_attackCycle;
    // Moves the aim forward for the next shot: to the left for an enemy, to the right for a user
    // aircraft.
    _runAimPos.x += u->isEnemy ? -_runStep : _runStep;
}
