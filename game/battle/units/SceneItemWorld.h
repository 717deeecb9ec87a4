#pragma once
#include <utility>
// What a battlefield unit asks of the battle around it: the lanes it walks
// (waypoints, trench stops, the flat trench list, the two fronts), the
// director's state (war started or ended, side morale, boosters, battle type)
// and the events it reports (cover reached, killed, flanked, gas).
//
// The lane questions are answered here from plain lane data, which the stage
// fills when it builds its lanes; everything else is virtual with a quiet
// default, so the director overrides what it owns and a test sets fields.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/Data.h"

class SceneItemBaseCtrl;

// One lane, in the player's walking order (increasing x).
struct SceneItemLane {
    std::vector<engine::Vector3> points;
    // Indices into `points` of the trench stops (a player unit's stop), increasing x.
    std::vector<int> covers;
};

class SceneItemWorld {
public:
    static inline SceneItemWorld* instance = nullptr;
    virtual ~SceneItemWorld() = default;

    // --- Lanes -------------------------------------------------------------
    std::vector<SceneItemLane> lanes;     // 3 lanes, 0 to 2
    std::vector<float> trenches;          // x of every trench of the stage, in x order
    engine::Vector3 startPoint{0, 0, 0};  // the stage's start and end points
    engine::Vector3 endPoint{20, 0, 0};
    float groundLevelY = 0.f;
    int occuppiedCover = -1;      // the player's front trench index
    int occuppiedCoverEnemy = 0;  // the enemy's front trench index (trench count when none)

    int PointCount(int lane) const;
    engine::Vector3 Point(int lane, int index) const;
    // Enemy: first index with pos.x <= x; player: last index with x <= pos.x; -1 when none.
    int PositionToPointIndex(int lane, engine::Vector3 position, bool forEnemy) const;
    // Player: last cover with exactly the x; enemy: last cover whose x + 1.2 is within 1e-5. -1 when none.
    int PositionToCoverIndex(int lane, engine::Vector3 position, bool forEnemy) const;
    bool IsPointIsCover(int lane, int pointIndex) const;
    int CoverCount(int lane) const;
    engine::Vector3 CoverPosition(int lane, int cover) const;
    // Lanes from a built-in layout: per lane, a text of "-" (1.0 of ground) and
    // "C" (a trench of three waypoints, 2.2 long), as the mission files write them.
    void BuildLanes(const std::vector<std::string>& layouts, float startX = 0.f, const std::vector<float>& laneY = {});

    // --- Director state -----------------------------------------------------
    bool warStarted = false;
    bool warEnded = false;
    float moraleUser = 30.f;
    float moraleEnemy = 30.f;
    Data::MissionType battleType = Data::MissionType::CAMPAIGN;
    int currentMission = 1;
    bool isAttack2XBoosterPackActive = false;
    bool isShieldBoosterPackActive = false;
    bool isTutorialPlaying = false;
    bool paused = false;

    virtual bool WarStarted() const { return warStarted; }
    virtual bool WarEnded() const { return warEnded; }
    virtual float MoraleUser() const { return moraleUser; }
    virtual float MoraleEnemy() const { return moraleEnemy; }
    virtual Data::MissionType BattleType() const { return battleType; }
    virtual int CurrentMission() const { return currentMission; }
    virtual bool IsPaused() const { return paused; }
    virtual bool Attack2XActive() const { return isAttack2XBoosterPackActive; }
    virtual bool ShieldActive() const { return isShieldBoosterPackActive; }
    virtual int OccuppiedCover() const { return occuppiedCover; }
    virtual int OccuppiedCoverEnemy() const { return occuppiedCoverEnemy; }
    // Brings the lane data up to date with the stage (a new stage was loaded).
    virtual void Refresh() {}
    virtual bool IsTutorialPlaying() const { return isTutorialPlaying; }
    bool IsLiveMainMenu() const { return BattleType() == Data::MissionType::LIVE_MAIN_MENU; }

    // --- Events -------------------------------------------------------------
    // The stage: a unit stopped in a trench (it set isInCover and currentCoverIndex).
    virtual void OnUserUnitReachedCover(SceneItemBaseCtrl&) {}
    virtual void OnEnemyUnitReachedCover(SceneItemBaseCtrl&) {}
    // A unit walked out of its trench alive (isInCover cleared, currentCoverIndex still the trench).
    virtual void OnUnitLeftCover(SceneItemBaseCtrl&) {}
    // Whether the player opened or unlocked that trench of that lane.
    virtual bool IsTrenchOpen(int /*lane*/, int /*trench*/) const { return false; }
    // The director: a death during the war (morale, rewards, opponent).
    virtual void OnUnitKilled(SceneItemBaseCtrl&) { ++deathCount; }
    // A unit walked off the far end of its lane.
    virtual void OnUnitFlanked(SceneItemBaseCtrl&) { ++flankCount; }
    // The battle's tallies: a unit attacked or set off a blast; a unit took damage.
    virtual void OnShot(const SceneItemBaseCtrl&) {}
    // `damage` is the health taken (at most what the target had); `attacker` is null
    // when nothing on the field dealt it; `killed`: the hit left it without health.
    virtual void OnHit(const SceneItemBaseCtrl& /*target*/, const SceneItemBaseCtrl* /*attacker*/, int /*damage*/,
                       bool /*killed*/) {}
    // The player's boosters at work: damage added to a hit on an enemy (2x attack),
    // damage a player unit did not take (shield).
    virtual void OnDamageBoosted(float /*extra*/) {}
    virtual void OnDamageShielded(float /*blocked*/) {}
    virtual void Defeated() {}
    virtual void Victory() {}
    virtual void OnGasAttackStarted(bool /*isEnemy*/) {}
    virtual void OnGasAttackEnded(bool /*isEnemy*/) {}
    virtual void ShakeCamera(float /*amount*/, float /*duration*/) {}
    // Item 348 reached its target: the time bomb goes down there.
    virtual void DropTimeBomb(engine::Vector3, SceneItemBaseCtrl&) {}
    // A generator's bonus; `collected` runs when the player picks it up.
    virtual void CreateMoneyBonusItem(engine::Vector3, SceneItemBaseCtrl&, std::function<void()> /*collected*/) {}
    // Stored settings the damage pipeline reads (missing keys read 0).
    virtual int GetSetting(const char* /*key*/) const { return 0; }
    virtual int DifficultyValue() const { return 5; }

    // The director's economy, the overlay, tutorials and sound as the
    // deployment uses them. The default purse: courage (151) and rage (152);
    // a cost of type -1 is free, any other type is refused.
    int courage = 0, rage = 0;
    virtual bool IsCostAvailable(int costType, int cost) const;
    virtual bool UseCost(int costType, int cost);
    virtual void IncrementUsedItems(int itemId) {
        ++usedItems;
        (void)itemId;
    }
    virtual void StartUnitButtonCooldown(int /*itemId*/) {}
    virtual void RefreshItemButtons() {}
    virtual void ShakeTruck() {}
    // The stage's answers for an enemy in a trench when the opponent decision
    // maker is off: how long it waits there (seconds, min and max) and whether
    // its trench holds more enemies than its garrison.
    virtual std::pair<float, float> EnemyTrenchWaitTime() const { return {0.f, 0.f}; }
    virtual bool EnemyTrenchOverGarrison(int /*trench*/) const { return false; }
    virtual void DropMask(bool /*forEnemy*/) {}
    virtual void ShowMessageLog(const std::string& /*text*/, engine::Color /*color*/, bool /*topPriority*/) {}
    virtual void ShowTargetItem(bool /*show*/, engine::Vector3 /*point*/, bool /*valid*/) {}
    virtual void OnSelectUnitBunch(int /*bunchId*/) {}
    virtual void StageOpenTrench(int /*lane*/, int /*trench*/) {}
    virtual void StageOpenTrenchEnemy(int /*trench*/) {}
    virtual void TutorialOnDroppedBunchUnits() {}
    virtual void TutorialOnAfterDragAndDrop() {}
    virtual bool DragGranadeStepIsPlaying() const { return false; }
    virtual void SetCameraDragAndDrop(bool /*on*/) {}
    virtual void PlaySound(const std::string& /*clip*/, float /*volume*/, bool /*randomVariant*/) {}
    int usedItems = 0;

    int deathCount = 0;  // counted by the default OnUnitKilled
    int flankCount = 0;  // counted by the default OnUnitFlanked
    engine::Vector3 spygirlTargetPosition{0, 0, 0};
};
