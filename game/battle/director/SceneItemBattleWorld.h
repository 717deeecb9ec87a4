/*
 * Declares one object that is both an engine component and an implementation of SceneItemWorld, so
 * code that holds only the interface can reach the running battle through it. Calls go two ways:
 * the const methods answer questions about battle state, while the others report events or ask for
 * an effect on the stage, the camera or the interface. The opponent's decision tick calls Refresh
 * before it asks how many covers a lane has. The difficulty factor is static, so one value serves
 * every instance.
 */
#pragma once
// The units' view of a real battle: answers SceneItemWorld's questions from
// the battle director, its stage and lanes, the camera, the sound manager and
// the interface hooks. Added to the director's object by its unit pools.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/battle/units/SceneItemWorld.h"

class StageItemBaseCtrl;

class SceneItemBattleWorld : public engine::Component, public SceneItemWorld {
public:
    // The battle's difficulty factor, which the remote values set
    // (RemoteValues::DifficultyValue names it): 5 until a fetch succeeds.
    static inline int difficultyValue = 5;

    void Awake() override;
    void OnDestroy() override;

    void Refresh() override;
    bool WarStarted() const override;
    bool WarEnded() const override;
    float MoraleUser() const override;
    float MoraleEnemy() const override;
    Data::MissionType BattleType() const override;
    // The opponent tests this number: mission 1 stretches its decision interval from 10 to 25, and
    // mission 6 lets it drop an extra bunch without paying.
    int CurrentMission() const override;
    bool IsPaused() const override;
    // While this is true the opponent does not start after a load, unless the load is flagged as
    // part of the tutorial.
    bool IsTutorialPlaying() const override;
    bool Attack2XActive() const override;
    bool ShieldActive() const override;
    int OccuppiedCover() const override;
    int OccuppiedCoverEnemy() const override;

    void OnUserUnitReachedCover(SceneItemBaseCtrl& unit) override;
    void OnEnemyUnitReachedCover(SceneItemBaseCtrl& unit) override;
    void OnUnitLeftCover(SceneItemBaseCtrl& unit) override;
    bool IsTrenchOpen(int lane, int trench) const override;
    void OnUnitKilled(SceneItemBaseCtrl& unit) override;
    void OnUnitFlanked(SceneItemBaseCtrl& unit) override;
    void OnShot(const SceneItemBaseCtrl& unit) override;
    // The attacker is a pointer while the target is a reference, so an implementation has to allow
    // for a hit that names no attacker.
    void OnHit(const SceneItemBaseCtrl& target, const SceneItemBaseCtrl* attacker, int damage, bool killed) override;
    void OnDamageBoosted(float extra) override;
    void OnDamageShielded(float blocked) override;
    void Defeated() override;
    void Victory() override;
    void OnGasAttackStarted(bool isEnemy) override;
    void OnGasAttackEnded(bool isEnemy) override;
    void DropTimeBomb(engine::Vector3 position, SceneItemBaseCtrl& spy) override;
    void DropMask(bool forEnemy) override;
    void ShakeCamera(float amount, float duration) override;
    void CreateMoneyBonusItem(engine::Vector3 position, SceneItemBaseCtrl& unit,
                              std::function<void()> collected) override;
    int GetSetting(const char* key) const override;
    int DifficultyValue() const override;

    bool IsCostAvailable(int costType, int cost) const override;
    bool UseCost(int costType, int cost) override;
    void IncrementUsedItems(int itemId) override;
    void RefreshItemButtons() override;
    void StartUnitButtonCooldown(int itemId) override;
    void ShowTargetItem(bool show, engine::Vector3 point, bool valid) override;
    void OnSelectUnitBunch(int bunchId) override;
    void TutorialOnDroppedBunchUnits() override;
    void ShakeTruck() override;
    std::pair<float, float> EnemyTrenchWaitTime() const override;
    bool EnemyTrenchOverGarrison(int trench) const override;
    void ShowMessageLog(const std::string& text, engine::Color color, bool topPriority) override;
    void StageOpenTrench(int lane, int trench) override;
    void StageOpenTrenchEnemy(int trench) override;
    void SetCameraDragAndDrop(bool on) override;
    void PlaySound(const std::string& clip, float volume, bool randomVariant) override;

private:
    StageItemBaseCtrl* _Stage() const;
    // Kept as an id, not a pointer, so this member cannot dangle when a stage is destroyed.
    engine::ObjectId _laneStage{};
    // Starts at -1, which no real lane count can equal, so the initial state differs from a stage
    // with zero lanes.
    int _laneCount = -1;
};
