#pragma once
// The battlefield of one battle: holds the mission record and its lane layout,
// places the trench art and the flags, keeps which bunches sit in which trench
// of which lane (three a trench and side), each side's front, trenches opened
// for a moment or unlocked by the player, and places the enemy garrisons and
// the boss. Made from a stage template by the director, destroyed on unload.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "game/battle/stage/StageMultiplayerHelperCtrl.h"

namespace Data {
class MissionItemData;
class MissionConfigData;
}  // namespace Data
class SceneItemBaseCtrl;
class WaypointsHelperCtrl;

class StageItemBaseCtrl : public engine::Component {
public:
    using Slots = std::vector<std::optional<std::vector<int>>>;  // per trench index, bunch ids

    static constexpr int kMaxBunchesInTrench = 3;

    // Template values.
    engine::Ref<WaypointsHelperCtrl> WaypointsHelper;
    engine::Ref<engine::GameObject> Art;
    std::string CoverItemPrefab = "CoverItem";
    engine::Ref<engine::GameObject> FlagUser, FlagEnemy, FlagTurkey;
    std::vector<engine::Ref<engine::GameObject>> TutorialPaths;
    std::vector<engine::Ref<engine::GameObject>> trenchItems;
    engine::Ref<engine::GameObject> CameraClampLeft, CameraClampRight;
    engine::Ref<engine::GameObject> GroundLevel;
    engine::Ref<engine::GameObject> BossPosition;
    std::vector<int> stationaryUnitCounts;
    // Set on the campaign template: `SetMissionData` takes the garrison counts of
    // the mission record's trench slots.
    bool fillStationaryFromMission = false;
    engine::Ref<engine::GameObject> ownLanesArt;  // art of the template's own lanes

    // Run time.
    const Data::MissionItemData* missionData = nullptr;
    const Data::MissionConfigData* missionConfig = nullptr;
    // The custom battle's field, made from its trench count (it has no mission file).
    std::shared_ptr<Data::MissionConfigData> generatedLayout;
    int bossId = -1;
    int occuppiedCover = -1;
    int occuppiedCoverEnemy = 999;
    std::array<Slots, 3> trenchSlotsUser, trenchSlotsEnemy;
    std::array<std::vector<int>, 3> _unlockedCovers, _temporaryUnlockedTrenches;
    std::vector<int> _temporaryUnlockedTrenchesEnemy;
    std::optional<std::array<bool, 10>> finishedHoldingTrenches;
    std::vector<engine::Ref<engine::GameObject>> coverItems;        // placed trench art
    std::unique_ptr<StageMultiplayerHelperCtrl> MultiplayerHelper;  // a multiplayer battle's room actions

    // Set-up and life cycle.
    // The lane layout is that of `layoutMission` (-1: the template's own lanes).
    void SetMissionData(const Data::MissionItemData* missionData, int layoutMission);
    void Init();
    void OnMissionLoaded();
    void InitUnits();
    void InitBoss();
    void SetAsBossStage(int id) { bossId = id; }
    void OnMissionUnloaded();
    void OnDestroy() override;
    // A multiplayer battle: the stage's room-action helper for the two players.
    void InitMultiplayer(const std::string& room, const Data::UserData& user, const Data::UserData& opponent);
    // The rain layer ("RainItem" among the director's decor templates) on the stage; null when none.
    engine::GameObject* StartRain();
    void EnableTutorialPaths(bool isEnable);
    void RefreshTrenchPositions();
    // A copy of the director's decor template of that name, active under Art; null when none.
    engine::GameObject* CreateDynamicItem(const std::string& itemName);
    void SetFinishHoldTimeForTrench(int trenchIndex);
    void CreateWaypointsAndObstacles();
    void FillArtItems();
    // The whole-stage start, end, points and trench row follow lane 0 (where
    // the garrisons stand); trench slots beyond its trenches keep their objects.
    void FitFlatWaypoints();

    // Trenches and fronts.
    void OnUserUnitReachedCover(SceneItemBaseCtrl& unit);
    void OnEnemyUnitReachedCover(SceneItemBaseCtrl& unit);
    // A unit walked out of its trench alive (called by the unit after it
    // cleared isInCover; currentCoverIndex still names the trench it left).
    void OnUserUnitLeftCover(SceneItemBaseCtrl& unit);
    void OnEnemyUnitLeftCover(SceneItemBaseCtrl& unit);
    void OnOccuppiedNewTrench(int trenchIndex);
    void OnOccuppiedNewCoverEnemy(int coverIndex);
    void OnUnitKilled(SceneItemBaseCtrl& unit);
    void UpdateOccuppiedTrench();
    void UpdateOccuppiedTrenchEnemy();
    bool IsTrenchOccuppied(int trenchIndex) const { return occuppiedCover >= trenchIndex; }
    bool IsTrenchOccuppiedEnemy(int trenchIndex) const { return trenchIndex >= occuppiedCoverEnemy; }
    bool AddBunchToTrench(int pathwayIndex, int bunchId, int trenchIndex);
    bool AddBunchToTrenchEnemy(int pathwayIndex, int bunchId, int trenchIndex);
    void RemoveBunchFromTrench(int pathwayIndex, int bunchId, int trenchIndex);
    void RemoveBunchFromTrenchEnemy(int pathwayIndex, int bunchId, int trenchIndex);
    bool IsTrenchContainsBunch(int pathwayIndex, int bunchId, int trenchIndex) const;
    bool IsTrenchContainsBunchEnemy(int pathwayIndex, int bunchId, int trenchIndex) const;
    int GetBunchCountInTrench(int pathwayIndex, int trenchIndex) const;
    int GetBunchCountInTrenchEnemy(int pathwayIndex, int trenchIndex) const;
    const std::vector<int>* GetBunchIdsInTrench(int trenchIndex) const;
    const std::vector<int>* GetBunchIdsInTrenchEnemy(int trenchIndex) const;
    void OpenTrench(int pathIndex, int trenchIndex);
    void OpenTrenchEnemy(int trenchIndex);
    bool IsTrenchOpen(int pathIndex, int trenchIndex) const;
    bool IsTrenchUnlocked(int pathIndex, int trenchIndex) const;
    bool IsTrenchOpenEnemy(int trenchIndex) const;
    void UnlockCover(int pathIndex, int coverIndex);
    void LockCover(int pathIndex, int coverIndex);

    // Counting over the director's pools (live units only).
    int GetUnitsCount(int trenchIndex) const;
    int GetUnitsCountEnemy(int trenchIndex) const;
    int GetStationaryUnitsCount(int trenchIndex) const;
    int GetBunchUnitsCount(int bunchId) const;
    int GetBunchEnemyCount(int bunchId) const;
    std::vector<int> GetBunchesInCoverEnemy(int pathwayIndex, int coverIndex) const;
    bool IsBunchIsInCover(int bunchId) const;

    int FlatTrenchCount() const;

    // ---- The stage's older features (StageItemBaseCtrlLegacy.cpp) ----
    // Enemy waves, sent when the opponent decision maker is switched off.
    int _unitWaveCount = 0;
    std::map<int, float> _npcItemLastUsedTimes;  // unit kind -> game time of its last use
    engine::TimerHandle timeoutTimer{};
    bool isTimedout = false;
    bool bossInited = false;
    engine::Ref<SceneItemBaseCtrl> truck;
    std::vector<std::optional<std::vector<int>>> openedCoverBunchMapUser, openedCoverBunchMapEnemy;
    std::vector<std::string> sceneObjects;  // scenery templates

    void StartUnitWaves();
    int GetUnitsCountPerWave() const;
    float GetWaveRepeatationTime() const;
    // The next enemy kind of a wave: a weighted draw among the kinds that may go
    // now (rank, preparation time, field limit, gas); -1 when none may.
    int _GetUsableAttackUnitId();
    // Where a special enemy item lands: over the strongest group of player units
    // (the origin when there is none).
    engine::Vector3 _GetSpecialItemDropPosition(int forUnit) const;
    float _GetEnemyWeightageAtPosition(float positionX, int forUnit) const;
    static bool _IsSpecialItem(int itemId);
    void OnTimeout();
    void StartTimeoutCatastrophe();
    void InstantiateTruck();
    void ShakeTruck();
    void InstantiateLinkedBoss();
    void StartUnitDialogues() {}
    engine::Routine _UnitDialogues();
    void FillObjects();
    void ResetSortingOrders();
    void OpenTrenchForBunchUser(int pathwayIndex, int trenchIndex, int bunchId);
    void OpenTrenchForBunchEnemy(int pathwayIndex, int trenchIndex, int bunchId);
    bool IsCoverOpenForBunchUser(int, int) const { return false; }
    bool IsCoverOpenForBunchEnemy(int, int) const { return false; }

private:
    engine::Routine _UnitWaves();
    engine::Routine _TimeoutBursts();
    engine::Routine _Truck();
    engine::Routine _ShakeTruck();
    SceneItemBaseCtrl* _PickDialogueUnit(bool enemy, int& counter) const;
    void _ResetLegacy();
    engine::RoutineHandle _waveRoutine{}, _timeoutRoutine{};

    void _ReachedCover(SceneItemBaseCtrl& unit, bool enemy);
    void _LeftOrDied(SceneItemBaseCtrl& unit, bool enemy);
    Slots* _SlotsOf(bool enemy, int pathwayIndex);
    const Slots* _SlotsOf(bool enemy, int pathwayIndex) const;
    bool _AddBunch(bool enemy, int pathwayIndex, int bunchId, int trenchIndex);
    void _RemoveBunch(bool enemy, int pathwayIndex, int bunchId, int trenchIndex);
    bool _Contains(bool enemy, int pathwayIndex, int bunchId, int trenchIndex) const;
    int _Count(bool enemy, int pathwayIndex, int trenchIndex) const;
    engine::Routine _CloseAfter(std::vector<int>* list, int trenchIndex);
};

// The stage templates in code ("StageItemBase", "StageItemBossBase", "CoverItem")
// and the battle backgrounds ("BG_0", "BG_1".., "BG_DDAY_1".., "BG_SOMME_1"..).
void RegisterStageTemplates();
// The headless runner's stage actions "switch" and "decor" (StageScriptActions.cpp).
void RegisterStageScriptActions();
const std::vector<std::string>& StageBackgroundNames();
