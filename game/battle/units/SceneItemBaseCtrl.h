#pragma once
// A battlefield unit: every soldier, vehicle, aircraft, gas cloud, mine,
// grenade, time bomb and generator. Pooled (never destroyed during a battle),
// set up by SetData with an item id, a side, a position and a lane; its helper
// components on the same object do the walking, attacking, specials,
// interface pieces and drawing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/units/ParticleItemCtrl.h"
#include "game/data/Data.h"

namespace Data {
class SceneItemData;
}
namespace engine {
class GameObject;
}
class SceneItemPresentation;
class SceneItemUIHelperCtrl;
class SceneItemWalkHelperCtrl;
class SceneItemAttackHelperCtrl;
class SceneItemSpecialHelperCtrl;
class SceneItemPooler;

// Unit ids the battle code branches on.
namespace SceneItemIds {
constexpr int RIFLEMAN = 56, OFFICER = 57, SNIPER = 58, GAS = 66, MASK = 68, ARTILLERY = 73, USER_ARTILLERY = 76,
              FIGHTER_JET = 141, SUPPLY_TRUCK = 153, GRANADE = 195, GENERATOR = 211, MORTAR_DROP = 250, MINE = 251,
              BAZOOKA_GUY = 252, M4_SHERMAN = 263, GRENADIER = 264, SPY_GIRL = 348, TIME_BOMB = 349, BOMBER = 411,
              ANTI_TANK = 646, GAS_AIR = 647, ASSAULT_GUY = 705, GHILLIE_MAN = 707, OFFICER_GHOST = 709, WIRE = 643;
}

class SceneItemBaseCtrl : public engine::Component, public engine::TriggerReceiver {
public:
    // What the frame and the target scans read, together.
    const Data::SceneItemData* itemData = nullptr;
    float currentPositionX = 0.f;
    int pathwayIndex = 0;
    float lastAimedTime = 0.f;
    // Sets lastAimedTime and tells the pool, which keeps a copy for its target scans.
    void MarkAimed(float time);
    bool isEnemy = false;
    bool isInCover = false;
    bool isDestroyed = false;
    bool finishedEntry = true;
    bool waitingToUnload = false;
    bool initialShieldEnded = true;

    engine::Event<> OnItemKilledEvent;
    engine::Event<> OnItemMovedEvent;

    SceneItemPresentation* RenderHelper = nullptr;
    SceneItemUIHelperCtrl* UIHelper = nullptr;
    SceneItemWalkHelperCtrl* WalkHelper = nullptr;
    SceneItemAttackHelperCtrl* AttackHelper = nullptr;
    SceneItemSpecialHelperCtrl* SpecialHelper = nullptr;

    std::string instanceId;
    int bunchId = -1;
    bool isBoss = false;
    int itemLevel = 0;
    int currentCoverIndex = -1;
    bool isMaskActivated = false;
    float randomParameter = 0.f;
    bool leftVisibleOnScreen = false, rightVisibleOnScreen = false, isVisibleOnScreen = false;
    int healthPoints = 0;
    int hitPoints = 0;
    float attackRange = 0.f;
    int cruelness = 0;
    float morale = 1.f;
    int ghostAttackerItemId = -1;
    engine::Ref<SceneItemBaseCtrl> parentAttackerForGhost;
    float killedTime = 0.f;
    float initialShieldDeactivationTime = 0.f;
    bool isOnWire = false;
    bool guardPositionReached = false;
    bool spyPlanted = false;  // item 348: its bomb is down (the spy walking back plants no more)
    // Where the death effect appears: a point of the renderer in use, when it has one.
    engine::Ref<engine::GameObject> DeadStateParticleInstantiatePosition;

    ~SceneItemBaseCtrl() override;

    // Counts every set-up of this object; delayed callbacks compare it to
    // know whether the unit they were made for is still the one here.
    int useSerial() const { return _useSerial; }

    void Awake() override;
    void Update() override;

    // An empty instanceId takes a fresh one from the director.
    void SetData(int itemId, const std::string& instanceId, bool isEnemy, engine::Vector3 position, int pathwayIndex);
    void Unload();
    void Kill();
    void OnUnitKilled();
    // Taken off the field without dying (a ghost whose owner can shoot again).
    void RemoveSilently();
    void SetPosition(engine::Vector3 position);
    engine::Vector3 GetPosition() const { return _currentPosition; }
    float GetPositionX() const { return currentPositionX; }
    engine::Vector3 GetActualPosition() const;
    void ActivateMask(bool active);
    void OnReceiveHealth(float healthPoints);
    void OnReceiveHit(SceneItemBaseCtrl& attacker);
    // `attacker`: the unit the damage comes from, for the battle's tallies (null: none).
    void OnReceiveHit(float hitpoints, const SceneItemBaseCtrl* attacker = nullptr);
    float GetResultantMorale() const;
    void OnUserUnitReachedCover(int coverIndex);
    void OnEnemyUnitReacheCover(int coverIndex);
    void OnUnitReachedGuardPosition();
    void OpenCover();
    void OnOccuppiedNewCover();
    void OnOccuppiedNewCoverEnemy();
    bool AssignNewGuardDistance();
    bool AssignNewGuardDistanceEnemy();
    void SetGhostAttacker(int attackerItemId) { ghostAttackerItemId = attackerItemId; }
    void ActivateGhostAttacker();
    void DeactivateGhostAttacker();
    void PlayAttackEffects(float angle);
    void PlayAttackEffects(float angle, engine::Vector3 position);
    // Barbed wire areas (trigger areas tagged "Wire").
    void OnWireEnter();
    void OnWireExit();
    void OnTriggerEnter(engine::BoxCollider& other) override;
    void OnTriggerExit(engine::BoxCollider& other) override;
    // The unit's box on the field; a wire item's is its trigger area, tagged "Wire".
    engine::BoxCollider* Collider = nullptr;
    static constexpr const char* kWireTag = "Wire";

    // Live: in use and not dead.
    bool IsLive() const;
    // A soldier on its way to its line (not there yet, not seated in a trench): it
    // fires at what comes within its range without stopping, and a reload does not
    // hold it up. An officer's last man stands while his ghost fires for him.
    bool IsUnderWay() const;
    int FullHealth() const;
    // An enemy leaves its trench when the trench holds more than its garrison.
    void OpenCurrentCoverAndTriggerWalk();

private:
    int _GetItemLevel() const;
    void _KillSelf(bool passToOwner);
    engine::Routine _EntryRoutine(float entryTime);
    engine::Routine _LeaveTrenchLater(float seconds);

    engine::Ref<SceneItemBaseCtrl> _ghostAttacker;
    bool _ghostAttackerActivated = false;
    int _targetGuardCover = -1;
    int _wireColliderEnterCounter = 0;
    std::vector<ParticleItemCtrl> _attackFxs;
    engine::Vector3 _currentPosition{};
    int _useSerial = 0;
    bool _attackFxHandlerJoined = false;
    bool _walkAfterEntry = false;  // StartWalk was refused during the entry
    // Place in its pool's lane order (kept by SceneItemPooler).
    SceneItemPooler* _pool = nullptr;
    int _poolIndex = -1;
    friend class SceneItemWalkHelperCtrl;
    friend class SceneItemPooler;
};
