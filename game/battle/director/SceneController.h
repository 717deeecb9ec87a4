#pragma once
// The battle director of "MainScene", reached through `instance`: the battle's
// life cycle (loads, start, unload, restarts, morale, victory and defeat),
// its economy (courage, rage, fuel, costs, rewards, upgrades, hiring) and,
// through the deployment operations, the unit pools.
//
// Sources by topic: SceneController.cpp (life cycle and morale),
// SceneControllerEconomy.cpp, SceneControllerDeployment.cpp (pools and
// deployment), game/battle/specials/ (masks, gas, special items, boosters).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/units/GameObjectPooler.h"
#include "game/battle/units/SceneItemPooler.h"
#include "game/data/Data.h"
#include "game/data/OrderedMap.h"

namespace engine {
class GameObject;
class ParticleField;
}  // namespace engine
class StageItemBaseCtrl;
namespace Data {
class SceneItemData;
}
class SceneItemBaseCtrl;
class ParticleItemCtrl;
class ProjectileCtrl;

class SceneController : public engine::Component {
public:
    using Rewards = Data::OrderedMap<int, int>;

    static SceneController* instance;

    static constexpr int kCustomMission = 692;
    static constexpr int totalMorale = 30;
    static constexpr int kCourage = 151, kRage = 152, kCoins = 148, kFuel = 257, kCash = 272;

    // ---- Scene set-up (the scene builder fills these) ----
    std::string StageItemBase = "StageItemBase";   // template of campaign, custom and menu battles
    std::vector<std::string> stagePrefabs;         // boss stage templates
    std::vector<std::string> stageItemBGPrefabs;   // background templates
    std::vector<std::string> dynamicsItemPrefabs;  // decor templates
    engine::Ref<engine::GameObject> UIRoot, Design;
    engine::Ref<engine::GameObject> StageContainer, StageItemBGContainer;

    // ---- Battle state ----
    StageItemBaseCtrl* stage() const;
    engine::Ref<StageItemBaseCtrl> stageRef;
    Data::MissionType currentMissionType = Data::MissionType::CAMPAIGN;
    int currentMission = -1;
    Data::Difficulty difficulty = Data::Difficulty::EASY;
    Data::MapLength mapLength = Data::MapLength::MEDIUM;
    Data::AISetting aiSetting = Data::AISetting::BALANCED;
    int trenchCount = 0;
    bool bunkersEnabled = false, wiresEnabled = false;
    // Rain chosen for the custom battle (the window starts it); a restart starts it again.
    bool customRainEnabled = false;
    std::string selectedBG;
    std::vector<int> selectedTroops;
    bool warStarted = false, warEnded = false, warPassed = false;
    bool isPaused = false;
    bool isOnMultiplayerMode = false;
    std::vector<std::string> killedUnits, diedUnits;
    int totalExpense = 0;
    int deathCount = 0;
    double battleStartTime = 0;  // game time of the last load (for the summary)

    // Battles of this run, for the headless summary: each one decided, and the
    // one running. `result` is "victory", "defeat" or "running".
    struct BattleRecord {
        int mission = 0;
        Data::MissionType type = Data::MissionType::CAMPAIGN;
        std::string result = "running";
        int moraleUser = 0, moraleEnemy = 0;
        double seconds = 0;
        // What happened, by side: kills and hits count the units of the other side
        // that died or took damage; shots are attacks and blasts; deploys are
        // deployments (a bunch is one). Morale moved adds both sides' changes.
        int killsByUser = 0, killsByEnemy = 0, flanksByUser = 0, flanksByEnemy = 0;
        int shotsByUser = 0, shotsByEnemy = 0, hitsByUser = 0, hitsByEnemy = 0;
        int deploysByUser = 0, deploysByEnemy = 0;
        int moraleMovedByKills = 0, moraleMovedByFlanks = 0;
        // The player's special actions: booster packs used (id -> uses), masks put on
        // by each side, gas clouds, the 2x boosters' added courage and damage, the
        // damage the shield kept off, health the medic kits gave back, the squads and
        // strikes of the one-time boosters, strikes called in artillery or aircraft mode.
        std::map<int, int> boostersUsed;
        int masksByUser = 0, masksByEnemy = 0, gasAttacksByUser = 0, gasAttacksByEnemy = 0;
        int courageAddedByBooster = 0, damageAddedByBooster = 0, damageShielded = 0, healsByUser = 0;
        int reinforcementSquads = 0, supportStrikes = 0, modeStrikes = 0;
        int moneyBoxes = 0;  // the generators' courage boxes
        // A custom battle's settings as the battle has them: the field's trenches
        // per lane, rain falling on the stage and the background shown.
        struct Custom {
            int difficulty = 0, mapLength = 0, aiSetting = 0, trenches = 0;
            bool bunkers = false, wires = false, rain = false;
            std::string background;
            std::vector<int> troops;
        };
        std::optional<Custom> custom;
        // What each kind did, by side and unit id: units put on the field, attacks
        // and blasts, hits that took health and the health they took from the other
        // side and from their own, kills of either side, and deaths (soldiers lost:
        // strikes, clouds and aircraft that end are none).
        struct Kind {
            int deployed = 0, shots = 0, hits = 0, damageDealt = 0, damageToOwnSide = 0, kills = 0, ownSideKills = 0,
                deaths = 0;
        };
        std::map<std::pair<bool, int>, Kind> byKind;  // (enemy side, unit id)
    };
    // Tallies of the running battle's record (nothing when no record is open).
    void TallyShot(const SceneItemBaseCtrl& unit);
    void TallyHit(const SceneItemBaseCtrl& target, const SceneItemBaseCtrl* attacker, int damage, bool killed);
    void TallyDeploy(bool byEnemy);
    // One unit of a kind put on the field.
    void TallyKindDeployed(int itemId, bool isEnemy);
    // Damage the 2x attack booster added (`shielded` false) or the shield kept off.
    void TallyBoosterDamage(bool shielded, float amount);
    std::vector<BattleRecord> battleRecords;
    // Decided battles and the running one, with the running one's time so far.
    std::vector<BattleRecord> BattleSummary() const;
    // A hash of the battle state (equal for equal seed and inputs), as hex.
    std::string StateHash() const;
    static const char* MissionTypeName(Data::MissionType type);

    // Flags of the special items and boosters, cleared by every load.
    bool isProduction2XBoosterPackActive = false;
    bool isAttack2XBoosterPackActive = false;
    bool isShieldBoosterPackActive = false;
    bool isGasAttackUser = false, isGasAttackEnemy = false;
    bool isMaskActivatedUser = false, isMaskActivatedEnemy = false;
    bool isArtilleryModeActive = false;
    bool isAircraftModeActive = false;
    engine::Ref<SceneItemBaseCtrl> artilleryOfficer;
    bool userSniperPresence = false, enemySniperPresence = false;
    std::vector<std::pair<int, int>> bunchBehaviours;  // bunch id -> behaviour
    int selectedUnitId = -1;
    int selectedBunchId = -1;

    // ---- Life cycle and morale ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Init();
    bool initialised() const { return _initialised; }
    void LoadCampaign(int mission);
    void LoadBoss(int bossId);
    void LoadCustomCampaign(Data::Difficulty difficulty, Data::MapLength mapLength, Data::AISetting aiSetting,
                            int trenchCount, const std::vector<int>& selectedTroops, bool bunkers, bool wires,
                            int morale, const std::string& selectedBG);
    void LoadLiveMenuCampaign();
    void InitLoadMission();
    void OnMissionLoaded();
    void UnloadMission();
    void RestartMission();
    void RestartCustomCampaign();

    int moraleUser() const { return _moraleUser; }
    int moraleEnemy() const { return _moraleEnemy; }
    void SetMoraleUser(int value);
    void SetMoraleEnemy(int value);
    void Victory();
    void Defeated();
    void OnUnitKilled(SceneItemBaseCtrl& unit);
    void OnUnitFlanked(SceneItemBaseCtrl& unit);
    void Pause(bool isTrue);
    // Pauses for `realSeconds` of real time, then resumes.
    void PauseFor(double realSeconds);

    // Backgrounds: "BG_0", "BG_1".."BG_7", "BG_DDAY_1".."4", "BG_SOMME_1".."5".
    static std::string StageBGNameForMission(int mission, const std::string& given);
    void ActivateStageItemBG(const std::string* prefabName);
    void DeactivateStageItemBG();
    engine::GameObject* GetActivatedStageItemBg() const { return _activatedStageItemBG.Get(); }
    std::string GetStagePrefabByName(const std::string& name) const;
    std::string GetStageBGPrefabByName(const std::string& name) const;
    std::string GetDynamicsItemPrefabByName(const std::string& name) const;
    int GetCurrentLocationWins() const;
    void SetCurrentLocationWins(int campaign);

    // ---- Economy ----
    int currentCouragePoints() const { return _currentCouragePoints; }
    void SetCurrentCouragePoints(int value);
    int currentRagePoints() const { return _currentRagePoints; }
    void SetCurrentRagePoints(int value);
    engine::Event<> OnChangeCouragePointsCountEvent;
    engine::Event<> OnChangeRagePointsEvent;
    std::vector<std::pair<int, int>> usedItems;  // item id -> uses, in first-use order
    bool fuelRefilling = false;
    std::optional<Rewards> earnedRewards, earnedGifts;
    Rewards creditedRewards, creditedGifts;  // the parts of the pending maps already in the player store
    bool rankChanged = false;
    int gainedMoneyFromUnits() const { return _gainedMoneyFromUnits; }
    int moneyBoxesCreated = 0;

    bool UseCost(int costType, int cost);
    bool IsCostAvailable(int costType, int cost) const;
    void CheckFuel();
    void StartRefillFuel();
    void StartRefillMoney();
    void StopRefillMoney();
    void GainResourceFromUnit(SceneItemBaseCtrl& unit);
    SceneItemBaseCtrl* CreateMoneyBonusItem(engine::Vector3 position, std::function<void()> callback);
    void AddToEarnedRewards(const Rewards* rewards);
    void AddToEarnedGifts(const Rewards* gifts);
    // Credits to the player store now (inside the caller's transaction) and
    // adds them to the pending maps, which then only show them.
    void CreditEarnedRewards(const Rewards* rewards, const Rewards* gifts);
    void CheckAndUpdateEarnedRewards();
    bool UpgradeItem(int itemId);
    bool UpgradeBooster(int itemId);
    bool HireTroop(int itemId);
    void IncrementUsedItems(int itemId);
    int GetUsedItemCount(int itemId) const;
    bool fuelTimerPending() const;

    // ---- Pools and deployment (SceneControllerDeployment.cpp) ----
    // >>> units: fields and declarations of the unit pools and deployment
    // (SceneControllerDeployment.cpp)
    SceneItemPooler userUnitsPooler, enemyUnitsPooler;
    std::vector<GameObjectPooler> sceneItemPrefabsPoolers, sceneItemSpritesPoolers, sceneItemPixelSpritesPoolers,
        sceneItemUIPooler, projectilesPooler;
    // The looks-only effects: one particle field per kind, by name.
    std::vector<std::pair<std::string, engine::Ref<engine::ParticleField>>> particleFields;
    engine::Ref<engine::GameObject> SceneItemContainer, ArmaturePrefabsPoolContainer;
    int _instanceIdCounter = 100000;
    int lastEnemyBunchId = -1;
    engine::Ref<SceneItemBaseCtrl> lastDroppedUnit;
    int lastPathwayIndex = 0;
    int _readyDropUnit = -1;
    const Data::SceneItemData* _specialItemData = nullptr;
    bool _allowedDragAndDropPosition = false;
    bool blockGroundTap = false;
    std::map<int, float> droppedGranades;
    engine::Event<> OnDropUnit, OnDropEnemy;
    // The lane's y of each lane parent (the tap-to-lane rule), from the stage.
    std::vector<float> pathwayParentY{0.f, -0.9f, -1.8f};

    // Pools
    void InitUnitPools();
    void ResetUnitPools();
    void ResetSceneItemPrefabsPooler();
    void ResetSceneItemUIPooler();
    void ResetParticlesPooler();
    engine::GameObject* GetSceneItemPrefabByName(const std::string& name);
    void ReturnSceneItemPrefab(engine::GameObject* object);
    engine::GameObject* GetSceneItemSpriteByName(const std::string& name);
    void ReturnSceneItemSprite(engine::GameObject* object);
    engine::GameObject* GetSceneItemPixelSpriteByName(const std::string& name);
    void ReturnSceneItemPixelSprite(engine::GameObject* object);
    engine::GameObject* _GetRenderer(std::vector<GameObjectPooler>& pools, const std::string& name, bool known);
    engine::GameObject* GetSceneItemUIByName(const std::string& name);
    void ReturnSceneItemUI(engine::GameObject* object);
    engine::ParticleField* GetParticleFieldByName(const std::string& name);
    ProjectileCtrl* GetProjectileByName(const std::string& name);
    void ReturnProjectile(engine::GameObject* object);
    ParticleItemCtrl ShowParticle(const std::string& prefabName, engine::Vector3 position, float angle, float time);
    ProjectileCtrl* DropProjectile(int projectileId, SceneItemBaseCtrl* parent, engine::Vector3 target);

    // Deployment
    std::string GetUnusedInstanceId();
    // `tally` false: no unit of the kind was deployed (a ghost attacker showing).
    SceneItemBaseCtrl* AddSceneItem(int itemId, const std::string& instanceId, bool isEnemy, engine::Vector3 position,
                                    int pathwayIndex, bool tally = true);
    void DropBunchUnit(int itemId, int pathwayIndex);
    // True when the bunch was deployed (paid or free).
    bool DropBunchUnit(int itemId, const std::string& instanceId, bool noCost, int pathwayIndex);
    SceneItemBaseCtrl* DropUnit(int itemId);
    SceneItemBaseCtrl* DropUnit(int itemId, const std::string& instanceId);
    SceneItemBaseCtrl* DropAirUnit(int itemId, engine::Vector3 point, int pathwayIndex);
    void DropBunchEnemy(int itemId, const std::string& instanceId, int pathwayIndex);
    SceneItemBaseCtrl* DropEnemy(int unitId, engine::Vector3 position);
    SceneItemBaseCtrl* DropEnemy(int unitId);
    SceneItemBaseCtrl* AddAttackBuilding(int itemId, bool isEnemy, engine::Vector3 position);

    // Tap and drag
    // The lane of a tap at world height y (the last band that holds it; 0 when none).
    int LaneForTap(float y) const;
    void OnTapGround(const CameraController::CameraEvent& evt);
    void OnTapGround(engine::Vector3 point, bool pointerOverUi);
    void OnUpdateScenePan();
    void ReadyDragAndDropUnit(int itemId);
    int GetReadyDropUnit() const { return _readyDropUnit; }
    void OnUpdateDragAndDrop(engine::Vector3 point);
    bool IsDragAndDropPositionAllowed() const { return _allowedDragAndDropPosition; }
    void OnStopDragAndDrop(engine::Vector3 point);
    void SelectUnitBunch(int bunchId);

    // Trench and cover orders
    void OpenTrench(int pathIndex, int trenchIndex);
    void OpenTrenchUserForBunch(int pathwayIndex, int trenchIndex, int bunchId);
    void OpenCoverForBunchUser(int bunchId);
    void OpenTrenchEnemy(int trenchIndex);
    void OpenTrenchEnemyForBunch(int pathwayIndex, int trenchIndex, int bunchId);
    void OpenCoverForBunchEnemy(int bunchId);

    // Queries
    int GetUserUnitCount(int unitId) const;
    int GetEnemyUnitCount(int unitId) const;
    int GetUnitMaxCount(int unitId) const;
    bool IsMaxCountReached(int unitId) const;
    bool IsMaxCountReachedEnemy(int unitId) const;
    void UpdateSniperPresence();
    std::vector<SceneItemBaseCtrl*> GetUserUnits(int unitId) const;
    int GetItemIdFromBunchId(int bunchId) const;
    SceneItemBaseCtrl* GetSceneItemEnemyByInstanceId(const std::string& id) const;
    SceneItemBaseCtrl* GetSceneItemUserByInstanceId(const std::string& id) const;
    SceneItemBaseCtrl* GetFrontUnitUser() const;
    SceneItemBaseCtrl* GetFrontUnitEnemy() const;
    float GetFrontUnitPosition(bool forEnemy, int pathwayIndex) const;
    int GetUnitsCount(int pathIndex, int trenchIndex) const;
    int GetBunchUnitsCountUser(int bunchId) const;
    int GetBunchUnitsCountEnemy(int bunchId) const;
    int GetRemainingBunchUnitCount(int bunchId) const;
    bool IsBunchIsInAttack(int bunchId) const;
    float GetGranadeWaitTimeForBunch(int bunchId) const;
    void DropGranadeFromBunch(int bunchId);
    std::vector<engine::TimerHandle> _deploymentTimers;
    // The script action "deploy" (`unit`, `lane`): the tap deployment with its costs.
    static void RegisterDeployScriptAction();
    // Battle timers of the deployment (the grenadier's removal), cancelled at unload.
    void CancelDeploymentTimers();
    // <<< units

    // ---- Gas masks, gas attacks, the spy's bomb, special items
    // (game/battle/specials/SceneControllerSpecials.cpp) ----
    // Pays for the player's masks and puts them on; false in every case.
    bool DropMask();
    // That side wears masks for the mask's duration (a second use restarts it).
    void UseMask(bool isEnemy);
    void OnGasAttackStarted(bool isEnemy);
    void OnGasAttackEnded(bool isEnemy);
    // The opponent's delay before it masks against the player's gas; 0 or less: never.
    float GetEnemyWearMaskTime() const;
    SceneItemBaseCtrl* DropTimeBomb(engine::Vector3 position);
    // A special item of the overlay: masks (68), artillery mode (76, needs its
    // officer), aircraft mode (141); each needs its record's units on the field.
    void DropSpecialItem(int itemId);
    bool IsSpecialItemRequirementMet(int itemId) const;
    void ExitArtillery();
    void ExitAircraft();
    // A ground tap while a mode is on calls that mode's strike on the tapped
    // point and ends the mode; true when the tap was taken.
    bool OnTapGroundInSpecialMode(engine::Vector3 point);

    // ---- Booster packs (game/battle/specials/SceneControllerBoosters.cpp) ----
    bool isReinforcementBoosterPackActive = false;
    bool isArtillerySupportBoosterPackActive = false;
    bool isMedicKitBoosterPackActive = false;
    // One pack consumed when the player owns one.
    bool UseBoosterPack(int itemId);
    // Uses a pack from the inventory and starts its effect; false when none is owned.
    bool DropBoosterPacks(int itemId, std::function<void()> onSuccess = nullptr);
    bool IsBoosterPackActive(int itemId) const;
    void StartBoosterReinforcement();
    void StartBoosterArtillerySupport();
    void StartBoosterMedicKit();
    void BoosterMedicAction();
    // The script actions "booster" (`id`) and "special" (`id`, optional `x` and
    // `lane`: the ground tap of artillery or aircraft mode).
    static void RegisterSpecialsScriptActions();

private:
    void _StopSpecials(bool unload);
    void _ForgetArtilleryOfficer();
    bool* _BoosterFlag(int itemId);
    engine::TimerHandle _boosterTimers[6]{};  // one per booster kind: its end
    engine::TimerHandle _medicKitEnd{}, _artilleryModeOn{}, _aircraftModeOn{};
    std::vector<engine::TimerHandle> _supportStrikes;  // the second strike of each support pack
    int _officerKilledToken = 0, _officerMovedToken = 0, _officerSerial = 0;
    void _EmitForMultiplayer(bool maskOn);
    void _CancelMaskTimers();
    engine::TimerHandle _maskRemoval[2]{};                 // player, enemy
    std::vector<engine::TimerHandle> _enemyMaskReactions;  // the opponent's answers to the player's gas
    void _LoadCampaignStage(int mission);
    void _LoadBossStage(int bossId);
    void _ShowLoadingOrStart(int mission);
    void _PlayAfter(const std::string& clip, float volume, double delay);
    void _RefillMoney();
    void _GainRagePointsFromUnit(int count);
    void _GainMoneyFromUnit(SceneItemBaseCtrl& unit, int count);
    void _CancelBattleTimers();

    bool _initialised = false;
    int _moraleUser = totalMorale, _moraleEnemy = totalMorale;
    int _currentCouragePoints = 0, _currentRagePoints = 0;
    int _gainedMoneyFromUnits = 0;
    engine::Ref<SceneItemBaseCtrl> _lastGainedUnit;
    engine::Ref<engine::GameObject> _activatedStageItemBG;
    std::vector<engine::TimerHandle> _battleTimers;  // cancelled by UnloadMission
    engine::TimerHandle _fuelTimer{};
    int _tapToken = 0, _panToken = 0;
    engine::TimerHandle _resumeTimer{};
    bool _recordOpen = false;  // battleRecords.back() is this battle's
    void _OpenRecord();
    void _CloseRecord(const char* result);
    BattleRecord* _Tally();
    void _FillCustomRecord(BattleRecord& record) const;
};
