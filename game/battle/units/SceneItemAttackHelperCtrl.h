#pragma once
// Decides each frame whether and whom a unit attacks, and runs the fixed
// attack patterns of mines, gas clouds, grenades, strikes and aircraft.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SceneItemBaseCtrl;
class SceneItemPooler;

class SceneItemAttackHelperCtrl : public engine::Component {
public:
    std::function<void()> OnFinishAttack;
    bool canAttack = true;
    bool isAttacking = false;
    bool onReload = false, onCooldown = false, onAttack = false;
    float reloadTimer = 0.f, cooldownTimer = 0.f, attackTimer = 0.f;

    void SetParent(SceneItemBaseCtrl* parent) { _parent = parent; }
    void Init();
    void Unload();
    void Update() override;
    void UpdateAttackForUnit();
    void Attack(const std::vector<SceneItemBaseCtrl*>& attackableUnits, bool isSplashAttack, bool attackFXNeeded);
    void ExplosionAtPosition(engine::Vector3 position);
    void DoSplashAttackOnPoint(engine::Vector3 point, float radius, bool includeAllUnits);
    void OnArrivedProjectile(engine::Vector3 target);

    float hitSpeed() const { return _hitSpeed; }
    float attackRangeValue() const { return _attackRange; }

private:
    bool _CheckAttackConditions();
    void _UpdateTriggerItem();
    void _UpdateGas();
    void _UpdateGrenade();
    void _UpdateArtillery();
    void _UpdateAirStrike();
    void _UpdateAircraft(bool bomber);
    void _FireLikeUnit();
    float _SplashBase() const;
    bool _IsTargetable(const SceneItemBaseCtrl& u) const;
    // A live soldier of the attacker's side within `radius` (and the formation's
    // spread) of the target, on its lane or a neighbouring one.
    bool _OwnSoldierNear(const SceneItemBaseCtrl& target, float radius) const;
    // The pool's units on lanes laneLo..laneHi with x in [xLo, xHi] (a little
    // wider), highest pool index first (the order the scans go in), to fn
    // until it returns false.
    template <class Fn>
    static void _Scan(const SceneItemPooler& pool, int laneLo, int laneHi, float xLo, float xHi, Fn&& fn);
    engine::Routine _GrenadeRoutine(int serial);
    engine::Routine _ArtilleryRoutine(int serial);
    engine::Routine _AirStrikeRoutine(int serial);
    engine::Routine _AircraftRoutine(int serial, bool bomber);

    SceneItemBaseCtrl* _parent = nullptr;
    float _attackRange = 1.f;
    float _hitSpeed = 0.f;
    bool _gasAttackStarted = false;
    float _gasAttackStartTime = 0.f;
    int _attackCycle = 0;
    float _lastHitTime = 0.f;
    float _radius = 0.f;
    bool _grenadeStarted = false, _airStrikeStarted = false, _artilleryPending = false, _aircraftPending = false;
    engine::RoutineHandle _airStrikeRoutine{};
    bool _airAttackWaitTimeFinished = false;
    bool _isAttackStartedForUserArtillery = false, _isAttackStartedForFighterJet = false,
         _isAttackStartedForBomber = false;
    float _runStep = 0.f;
    engine::Vector3 _runAimPos{};
    float _runInitialPosY = 0.f;
    std::vector<SceneItemBaseCtrl*> _targets;  // reused target list
};
