/*
 * Runs a battle from loading to result. The Load methods reset the state of the battle, build a
 * stage and start play through OnMissionLoaded, directly or by way of a loading window. Kills and
 * flanks move two morale values, and one that reaches zero calls Victory or Defeated, which store
 * the outcome in one transaction. Meanwhile the Tally methods write to the last entry of
 * battleRecords, which stays open until the battle is decided or unloaded. Interface calls go
 * through BattleHooks and the singletons are checked before use, so a battle can also run without
 * a window, sound or store.
 */
#include "game/battle/director/SceneController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "game/battle/decor/DynamicsHelperCtrl.h"
#include "game/battle/decor/RainItemCtrl.h"
#include "game/battle/decor/StageItemBgPrefabCtrl.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/opponent/AIController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/BossItemData.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/MissionItemData.h"
#include "game/data/SceneItemData.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"

using engine::GameObject;

SceneController* SceneController::instance = nullptr;

namespace {
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

// An empty clip name, or no sound controller, means silence and not an error, so callers pass a
// record's sound name without checking it.
void PlaySound(const std::string& clip, float volume) {
    if (SoundController::instance && !clip.empty()) SoundController::instance->PlaySoundEffect(clip, false, volume);
}

// Gives null for a null background, for one without the background component and for one without a
// helper, so callers need a single check.
DynamicsHelperCtrl* DynamicsOf(GameObject* background) {
    auto* bg = background ? background->GetComponent<StageItemBgPrefabCtrl>() : nullptr;
    return bg ? bg->dynamicsHelper.Get() : nullptr;
}
}  // namespace

StageItemBaseCtrl* SceneController::stage() const { return stageRef.Get(); }

// ---- Creation ----

void SceneController::Awake() {
    instance = this;
    if (UIRoot) UIRoot->SetActive(true);
    if (Design) Design->SetActive(false);
}

void SceneController::OnEnable() {
    if (CameraController* camera = CameraController::instance) {
        // The tokens are kept so that OnDisable can remove exactly these two handlers. If there is
        // no camera controller at this moment nothing is subscribed, and the tokens stay 0.
        _tapToken = camera->OnTapGround.Add([this](const CameraController::CameraEvent& e) { OnTapGround(e); });
        _panToken = camera->OnUpdateScenePan.Add([this] { OnUpdateScenePan(); });
    }
}

void SceneController::OnDisable() {
    if (CameraController* camera = CameraController::instance) {
        if (_tapToken) camera->OnTapGround.Remove(_tapToken);
        if (_panToken) camera->OnUpdateScenePan.Remove(_panToken);
    }
    // Zero stands for "not subscribed". Clearing both even without a camera keeps a later
    // OnDisable from removing a stale token.
    _tapToken = _panToken = 0;
}

void SceneController::OnDestroy() {
    _CancelBattleTimers();
    _CancelMaskTimers();
    _StopSpecials(true);
    // The fuel timer is not in _battleTimers, so it is cancelled here separately.
    if (_fuelTimer && engine::Engine::TryCurrent()) engine::Engine::Current().scheduler().CancelTimer(_fuelTimer);
    // A newer director may have taken over the static pointer in its own Awake; it must not be
    // cleared by the older one going away.
    if (instance == this) instance = nullptr;
}

void SceneController::Update() {
    if (engine::Input::GetKeyDown('k')) CallHook(BattleHooks::Get().showOtherGamesWindow, 702);
}

// ---- Life cycle ----

void SceneController::Init() {
    // The one-time setup: it builds the backgrounds and pools first, because the battle started
    // further down already uses them.
    _instanceIdCounter = 100000;
    if (GameObject* container = StageItemBGContainer.Get()) {
        for (const std::string& name : stageItemBGPrefabs) {
            if (name.empty()) continue;
            if (GameObject* bg = engine::Templates::Instantiate(name, container, false)) {
                // ActivateStageItemBG finds a background by comparing object names, so the copy
                // has to carry exactly its template's name.
                bg->SetName(name);
                if (auto* layers = bg->GetComponent<StageItemBgPrefabCtrl>()) layers->Init();
            }
        }
    }
    InitUnitPools();
    ResetSceneItemPrefabsPooler();
    ResetParticlesPooler();

    const BattleHooks& hooks = BattleHooks::Get();
    LocalStore* store = LocalStore::instance;
    // A player with no win in the first location and no tutorial mark skips the menu and goes
    // straight into mission 1. Either one is enough to get the menu.
    const bool hasWins = store && store->GetWins(int(Data::LocationType::LOCATION_1)) >= 1;
    const bool tutorialPlayed =
        hooks.isTutorialPlayed ? hooks.isTutorialPlayed(112) : store && store->IsTutorialPlayed(112);
    _initialised = true;
    if (hasWins || tutorialPlayed) {
        // The main menu starts the battle behind it; until it exists, start it here.
        if (hooks.showMainMenuWindow) {
            hooks.showMainMenuWindow();
        } else {
            LoadLiveMenuCampaign();
            if (SoundController::instance) SoundController::instance->PlayBGMIfNotExists();  // the menu's music
        }
    } else {
        LoadCampaign(1);
    }
    // A crate paid for and not opened in an earlier run is offered again.
    if (store && hooks.showCrateOpenWindow && (hasWins || tutorialPlayed))
        if (const auto crates = store->GetPendingCrates(); !crates.empty())
            hooks.showCrateOpenWindow(crates.front().first, crates.front().second);
    lastDroppedUnit.Reset();
    CheckFuel();
    engine::Log::Info("Battle director initialised");
}

// Without the hook this does nothing: the Load methods then call OnMissionLoaded themselves in
// their last line, once the stage exists. A window shown from here must call OnMissionLoaded
// later, not from inside the hook, because at this point the new stage has not been built.
void SceneController::_ShowLoadingOrStart(int mission) {
    // The loading window starts the battle when its loading ends.
    if (BattleHooks::Get().showMissionLoadingWindow) BattleHooks::Get().showMissionLoadingWindow(mission);
}

void SceneController::LoadCampaign(int mission) {
    // Unloading comes first because it discards an undecided record and clears warEnded and the
    // stage reference, all of which belong to the battle before.
    UnloadMission();
    currentMissionType = Data::MissionType::CAMPAIGN;
    currentMission = mission;
    if (LocalStore::instance) selectedTroops = LocalStore::instance->GetDeck();
    SetMoraleUser(totalMorale);
    SetMoraleEnemy(totalMorale);
    difficulty = Data::Difficulty::EASY;
    _ShowLoadingOrStart(mission);
    // The state is reset before the stage is built, so whatever the stage sets up in its Init is
    // not wiped again by the pool resets.
    InitLoadMission();
    _LoadCampaignStage(mission);
    CallHook(BattleHooks::Get().track, "Mission_" + std::to_string(mission));
    if (LocalStore::instance && Items::instance)
        LocalStore::instance->SetData("last_played_location_type",
                                      int(Items::instance->GetLocationTypeFromMission(mission)));
    if (!BattleHooks::Get().showMissionLoadingWindow) OnMissionLoaded();
}

void SceneController::LoadBoss(int bossId) {
    UnloadMission();
    currentMission = bossId;
    SetMoraleUser(totalMorale);
    SetMoraleEnemy(totalMorale);
    _ShowLoadingOrStart(bossId);
    // Here the stage is built before InitLoadMission, the reverse of LoadCampaign. The record
    // opened by InitLoadMission copies currentMissionType, which this method does not assign
    // itself, so a type set while the stage is built still gets into the record.
    _LoadBossStage(bossId);
    InitLoadMission();
    const Data::BossItemData* boss = Items::instance ? Items::instance->GetBossItem(bossId) : nullptr;
    CallHook(BattleHooks::Get().track, "Mission_boss_" + (boss ? boss->name : std::string()));
    if (!BattleHooks::Get().showMissionLoadingWindow) OnMissionLoaded();
}

void SceneController::LoadCustomCampaign(Data::Difficulty difficulty_, Data::MapLength mapLength_,
                                         Data::AISetting aiSetting_, int trenchCount_,
                                         const std::vector<int>& selectedTroops_, bool bunkers, bool wires, int morale,
                                         const std::string& selectedBG_) {
    UnloadMission();
    trenchCount = trenchCount_;
    difficulty = difficulty_;
    mapLength = mapLength_;
    aiSetting = aiSetting_;
    selectedTroops = selectedTroops_;
    bunkersEnabled = bunkers;
    wiresEnabled = wires;
    selectedBG = selectedBG_;
    // The morale is limited to totalMorale by the setters, so a larger value than that starts the
    // battle at totalMorale.
    SetMoraleUser(morale);
    SetMoraleEnemy(morale);
    currentMissionType = Data::MissionType::CUSTOM;
    currentMission = kCustomMission;
    engine::Log::Info("Custom battle: difficulty " + std::to_string(int(difficulty)) + ", map length " +
                      std::to_string(int(mapLength)) + ", AI " + std::to_string(int(aiSetting)) + ", mission " +
                      std::to_string(currentMission) + ", type " + std::to_string(int(currentMissionType)));
    _ShowLoadingOrStart(kCustomMission);
    InitLoadMission();
    _LoadCampaignStage(kCustomMission);
    CallHook(BattleHooks::Get().track, "Custom_Mission");
    if (!BattleHooks::Get().showMissionLoadingWindow) OnMissionLoaded();
}

// The battle behind the menu. It starts at once, without a loading window, and neither unloads a
// previous battle nor sets the morale. Under this mission type Victory and Defeated return early,
// so it goes on without a result.
void SceneController::LoadLiveMenuCampaign() {
    currentMissionType = Data::MissionType::LIVE_MAIN_MENU;
    currentMission = 0;
    if (LocalStore::instance) selectedTroops = LocalStore::instance->GetDeck();
    difficulty = Data::Difficulty::EASY;
    InitLoadMission();
    _LoadCampaignStage(0);
    OnMissionLoaded();
}

// The director outlives its battles, so state that belongs to one battle has to be put back here.
// Callers set the mission number, and the type where they choose it, beforehand, because
// _OpenRecord copies both at the end.
void SceneController::InitLoadMission() {
    warStarted = true;
    warEnded = false;
    warPassed = false;
    totalExpense = 0;
    deathCount = 0;
    SetCurrentCouragePoints(400);
    SetCurrentRagePoints(2);
    ResetUnitPools();
    ResetSceneItemPrefabsPooler();
    ResetSceneItemUIPooler();
    usedItems.clear();
    isProduction2XBoosterPackActive = isAttack2XBoosterPackActive = isShieldBoosterPackActive = false;
    isGasAttackUser = isGasAttackEnemy = false;
    isMaskActivatedUser = isMaskActivatedEnemy = false;
    _CancelMaskTimers();
    _StopSpecials(false);
    killedUnits.clear();  // a snapshot names this battle's units only
    diedUnits.clear();
    userSniperPresence = enemySniperPresence = false;
    earnedRewards.reset();
    earnedGifts.reset();
    creditedRewards = {};
    creditedGifts = {};
    _gainedMoneyFromUnits = (Items::instance ? Items::instance->moneyBonusThresholdLimit : 0) - 1;
    ReadyDragAndDropUnit(-1);
    bunchBehaviours.clear();
    selectedUnitId = -1;
    selectedBunchId = -1;
    // Record durations are measured from this moment, so it is set before the record is opened.
    battleStartTime = engine::Time::time();
    _OpenRecord();
}

void SceneController::_LoadCampaignStage(int mission) {
    const Data::MissionItemData* record = Items::instance ? Items::instance->GetMissionItem(mission) : nullptr;
    GameObject* obj = engine::Templates::Instantiate(StageItemBase, StageContainer.Get(), true);
    auto* s = obj ? obj->GetComponent<StageItemBaseCtrl>() : nullptr;
    if (!s) {
        // With no stage component the method gives up and leaves stageRef as it was; after an
        // unload that is empty, which is why users of stage() check it for null.
        engine::Log::Error("Stage template \"" + StageItemBase + "\" has no stage");
        return;
    }
    // The reference is set before Init so that code reached from there can already find the stage
    // through the director. The mission data also has to be in place by then.
    stageRef = s;
    s->SetMissionData(record, mission);
    obj->transform().SetLocalPosition({0, 0, 0});
    s->Init();
}

void SceneController::_LoadBossStage(int bossId) {
    const Data::MissionItemData* record =
        Items::instance ? Items::instance->GetLinkedMissionItemFromBossId(bossId) : nullptr;
    // GetStagePrefabByName returns an empty string for a name that is not in stagePrefabs, so an
    // unlisted name falls back to the campaign stage just as a missing record does.
    std::string name = record ? GetStagePrefabByName(record->prefabName) : std::string();
    if (name.empty()) {
        // A linked mission that names no boss stage plays on the campaign stage.
        engine::Log::Warning("Boss " + std::to_string(bossId) + " names no boss stage; using the campaign stage");
        name = StageItemBase;
    }
    GameObject* obj = engine::Templates::Instantiate(name, StageContainer.Get(), true);
    auto* s = obj ? obj->GetComponent<StageItemBaseCtrl>() : nullptr;
    if (!s) {
        engine::Log::Error("Stage template \"" + name + "\" has no stage");
        return;
    }
    stageRef = s;
    // A boss id is no mission number: the boss stage keeps its own lanes.
    s->SetMissionData(record, -1);
    s->SetAsBossStage(bossId);
    obj->transform().SetLocalPosition({0, 0, 0});
    s->Init();
}

// Starts play on a stage that is already built. The menu battle gets the camera, interface, decor
// and AI calls but no tutorial, stage notification, money refill or battle music.
void SceneController::OnMissionLoaded() {
    const BattleHooks& hooks = BattleHooks::Get();
    if (CameraController::instance) CameraController::instance->OnMissionLoaded();
    CallHook(hooks.uiOnMissionLoaded);
    if (currentMissionType != Data::MissionType::LIVE_MAIN_MENU) {
        CallHook(hooks.tutorialOnMissionLoaded);
        if (StageItemBaseCtrl* s = stage()) s->OnMissionLoaded();
        StartRefillMoney();
        if (SoundController::instance) {
            // Stopping comes before starting: the other way round, the new music would be stopped
            // with everything else.
            SoundController::instance->StopAllSounds();
            SoundController::instance->PlayGamePlayBGM();
        }
    }
    if (DynamicsHelperCtrl* dynamics = DynamicsOf(_activatedStageItemBG.Get())) dynamics->OnMissionLoaded();
    if (AIController::instance) AIController::instance->OnMissionLoaded(false);
}

// Takes down the current battle and leaves the director ready for the next. Restarting runs it
// twice in a row, since the Load methods call it as well, so it has to work with no open record,
// no stage and no active background. It must also leave the mission number, type and custom
// settings alone, because the restart methods read them afterwards.
void SceneController::UnloadMission() {
    const BattleHooks& hooks = BattleHooks::Get();
    // An undecided battle that is unloaded neither ended nor runs on.
    if (_recordOpen) {
        battleRecords.pop_back();
        _recordOpen = false;
    }
    warStarted = false;
    warEnded = false;
    ResetUnitPools();
    ResetSceneItemPrefabsPooler();
    if (StageItemBaseCtrl* s = stage()) {
        s->OnMissionUnloaded();
        s->gameObject()->SetActive(false);
        engine::Destroy(s->gameObject());
    }
    stageRef.Reset();
    // The decor of the background goes with the battle.
    DynamicsHelperCtrl* dynamics = DynamicsOf(_activatedStageItemBG.Get());
    DeactivateStageItemBG();
    CallHook(hooks.uiOnMissionUnloaded);
    CallHook(hooks.tutorialOnMissionUnloaded);
    StopRefillMoney();
    _CancelBattleTimers();
    _CancelMaskTimers();
    _StopSpecials(true);
    if (CameraController::instance) CameraController::instance->OnMissionUnloaded();
    if (SoundController::instance) SoundController::instance->StopGamePlayBGM();
    isOnMultiplayerMode = false;
    CheckAndUpdateEarnedRewards();
    if (dynamics) dynamics->UnloadMission();
    if (AIController::instance) AIController::instance->UnloadMission();
}

void SceneController::RestartMission() {
    UnloadMission();
    // Only boss and campaign battles are started again here. For other types the method ends after
    // the unload; custom battles have RestartCustomCampaign.
    if (currentMissionType == Data::MissionType::BOSSES) LoadBoss(currentMission);
    else if (currentMissionType == Data::MissionType::CAMPAIGN) LoadCampaign(currentMission);
}

void SceneController::RestartCustomCampaign() {
    UnloadMission();
    // The troops and the background name are passed by reference to this object's own members, and
    // LoadCustomCampaign unloads once more before it copies them. If UnloadMission cleared either
    // member, the argument would be empty too.
    LoadCustomCampaign(difficulty, mapLength, aiSetting, trenchCount, selectedTroops, bunkersEnabled, wiresEnabled,
                       totalMorale, selectedBG);
    // The rain belonged to the old stage and was removed with it, so it is started anew on the new
    // one.
    if (customRainEnabled)
        if (StageItemBaseCtrl* s = stage()) s->StartRain();
}

// ---- Morale, victory and defeat ----

void SceneController::SetMoraleUser(int value) {
    if (value < 0) {
        _moraleUser = 0;
        Defeated();
    } else if (value <= totalMorale) {
        _moraleUser = value;
        if (value == 0) Defeated();
    } else {
        _moraleUser = totalMorale;
    }
    CallOverlay(BattleHooks::Get().overlayRefreshMorale);
}

// Mirrors SetMoraleUser for the other side, with Victory at 0. A repeated call at 0 still gets as
// far as clearing the stored RewardDamage.
void SceneController::SetMoraleEnemy(int value) {
    if (value < 0) {
        _moraleEnemy = 0;
        Victory();
    } else if (value <= totalMorale) {
        _moraleEnemy = value;
        if (value == 0) Victory();
    } else {
        _moraleEnemy = totalMorale;
    }
    CallOverlay(BattleHooks::Get().overlayRefreshMorale);
}

void SceneController::_PlayAfter(const std::string& clip, float volume, double delay) {
    if (!engine::Engine::TryCurrent()) return;
    // The clip name is captured by value, since the caller's string may be gone when the timer
    // fires. The handle is kept so that unloading the battle also silences sounds that are still
    // waiting.
    _battleTimers.push_back(engine::Engine::Current().scheduler().AddTimer(
        delay, [clip, volume] { PlaySound(clip, volume); }, false, gameObject()));
}

void SceneController::_CancelBattleTimers() {
    if (engine::Engine* engine = engine::Engine::TryCurrent())
        for (auto handle : _battleTimers) engine->scheduler().CancelTimer(handle);
    _battleTimers.clear();
}

// Ends the battle in the player's favour, once: warEnded makes later calls return early. The
// record is closed before the result window is shown, so a window that reads the summary finds the
// final result.
void SceneController::Victory() {
    LocalStore* store = LocalStore::instance;
    // The stored bonus of enemy damage ends with every victory, a repeated one
    // and the menu battle's included.
    if (warEnded || currentMissionType == Data::MissionType::LIVE_MAIN_MENU) {
        if (store) store->SetData("RewardDamage", 0);
        return;
    }
    // Everything a victory stores (the streak, the rewards, the wins or the
    // boss level) is one commit: a quit at any point keeps all of it or none.
    std::optional<engine::Settings::Transaction> commit;
    if (store) commit.emplace(store->settings());
    if (store) store->SetData("RewardDamage", 0);
    warEnded = true;
    warPassed = true;
    _CloseRecord("victory");
    CallOverlay(BattleHooks::Get().overlayClose);
    CallHook(BattleHooks::Get().showResultWindow, true);
    // The streak counts only when the stored PlayingLevel is 10 or more; Defeated uses the same
    // limit when it resets it.
    if (store && store->GetDataInt("PlayingLevel", 0) > 9)
        store->SetData("Winingstreak", store->GetDataInt("Winingstreak", 0) + 1);
    PlaySound("victory_ours", 1);
    _PlayAfter("victory_ours", 0.5f, 0.5);
    _PlayAfter("victory", 0.7f, 2);
    if (Items::instance) {
        // Asked before the wins change: a first win pays rewards, a replay subRewards.
        // Credited with the wins; the collect window shows them when the battle is unloaded.
        const auto rewards = Items::instance->GetRewardsFromMission(currentMission, currentMissionType);
        CreditEarnedRewards(rewards ? &*rewards : nullptr, Items::instance->GetGiftsFromMission(currentMission));
    }
    // The transaction was opened under this same condition, so from here on commit holds one.
    if (!store) return;
    if (currentMissionType == Data::MissionType::CAMPAIGN) {
        // Wins only go up: winning mission 3 again with 5 wins stored leaves 5.
        if (GetCurrentLocationWins() < currentMission) SetCurrentLocationWins(currentMission);
        store->SetCurrentCampaignDefeatCount(0);
    } else if (currentMissionType == Data::MissionType::BOSSES) {
        const int levels = Items::instance ? int(Items::instance->GetBossLevels().size()) : 1;
        // The level rises by one per victory and stops at the number of boss levels: with 3
        // levels, 0 becomes 1 and 3 stays 3. The inner max keeps the upper bound from falling
        // below 1 when the list is empty, as std::clamp requires.
        store->SetBossLevel(currentMission,
                            std::clamp(store->GetBossLevel(currentMission) + 1, 1, std::max(1, levels)));
    }
    // Has to remain the last step: a store write placed after it would fall outside the single
    // commit.
    commit->Commit();
}

// Ends the battle as a loss. Unlike Victory it leaves RewardDamage alone, and in an ended or menu
// battle it touches nothing.
void SceneController::Defeated() {
    if (warEnded || currentMissionType == Data::MissionType::LIVE_MAIN_MENU) return;
    LocalStore* store = LocalStore::instance;
    std::optional<engine::Settings::Transaction> commit;
    if (store) commit.emplace(store->settings());
    warEnded = true;
    warPassed = false;
    _CloseRecord("defeat");
    CallOverlay(BattleHooks::Get().overlayClose);
    if (store && store->GetDataInt("PlayingLevel", 0) > 9) store->SetData("Winingstreak", 0);
    CallHook(BattleHooks::Get().showResultWindow, false);
    // Only a loss on the next unwon mission counts: with 4 wins stored, losing mission 5 adds one
    // and losing mission 3 does not. A campaign victory sets the count back to 0.
    if (store && currentMissionType == Data::MissionType::CAMPAIGN && currentMission == GetCurrentLocationWins() + 1)
        store->SetCurrentCampaignDefeatCount(store->GetCurrentCampaignDefeatCount() + 1);
    if (commit) commit->Commit();
}

// Passes a death on to the AI, the stage, the rewards, the record and the morale, in that order.
// The menu battle stops after the AI call, and an effect stops after the stage has been told.
void SceneController::OnUnitKilled(SceneItemBaseCtrl& unit) {
    const BattleHooks& hooks = BattleHooks::Get();
    const bool menu = currentMissionType == Data::MissionType::LIVE_MAIN_MENU;
    // A strike, a cloud or an aircraft (a record without health, which nothing can
    // target) ends by itself: that is no soldier killed, so no morale, no kill
    // rewards and no message.
    const bool effect = unit.itemData && unit.itemData->healthPoints == 0;
    if (!menu && unit.itemData && !effect) PlaySound(unit.itemData->deadSound, 0.7f);
    if (BuildConfig::newAISystem && AIController::instance && !effect) AIController::instance->OnUnitKilled(unit);
    if (menu) return;
    if (StageItemBaseCtrl* s = stage()) s->OnUnitKilled(unit);
    if (effect) return;
    if (unit.isEnemy) GainResourceFromUnit(unit);
    else CallOverlay(hooks.overlayOnUnitKilled, unit);
    UpdateSniperPresence();
    // The pointer is taken before the morale changes. The kill that decides the battle closes the
    // record inside SetMoraleEnemy or SetMoraleUser, and a later _Tally would give null, losing
    // the morale moved by that kill.
    BattleRecord* tally = _Tally();
    if (tally && unit.itemData) ++tally->byKind[{unit.isEnemy, unit.itemData->itemId}].deaths;
    if (unit.isEnemy) {
        if (tally) ++tally->killsByUser;
        const int enemyBefore = _moraleEnemy, userBefore = _moraleUser;
        SetMoraleEnemy(_moraleEnemy - 1);
        SetMoraleUser(_moraleUser + 1);
        // Counts what really moved after limiting, not the nominal 2 points. If the user's morale
        // is already at totalMorale, a killed enemy adds only 1.
        if (tally)
            tally->moraleMovedByKills += std::abs(_moraleEnemy - enemyBefore) + std::abs(_moraleUser - userBefore);
        CallOverlay(hooks.overlayShowInstantMessage, "Enemy killed", kGreen, 3.f);
    } else {
        if (tally) ++tally->killsByEnemy;
        // While a tutorial is playing, a lost soldier is still tallied but costs no morale, so
        // such losses cannot bring about a defeat.
        if (!hooks.TutorialPlaying()) {
            const int enemyBefore = _moraleEnemy, userBefore = _moraleUser;
            SetMoraleEnemy(_moraleEnemy + 1);
            SetMoraleUser(_moraleUser - 1);
            if (tally)
                tally->moraleMovedByKills += std::abs(_moraleEnemy - enemyBefore) + std::abs(_moraleUser - userBefore);
        }
        CallOverlay(hooks.overlayShowInstantMessage, "Soldier killed", kRed, 3.f);
    }
}

// A unit that gets through costs the other side 2 morale, and its own side gains nothing, unlike a
// kill, which moves both values by 1. The recorded movement is again the limited one: from 1 down
// to 0 counts as 1.
void SceneController::OnUnitFlanked(SceneItemBaseCtrl& unit) {
    const BattleHooks& hooks = BattleHooks::Get();
    BattleRecord* tally = _Tally();
    const int enemyBefore = _moraleEnemy, userBefore = _moraleUser;
    if (unit.isEnemy) {
        if (tally) ++tally->flanksByEnemy;
        SetMoraleUser(_moraleUser - 2);
        CallOverlay(hooks.overlayShowInstantMessage, "Enemy flanked.", kRed, 3.f);
    } else {
        if (tally) ++tally->flanksByUser;
        SetMoraleEnemy(_moraleEnemy - 2);
        CallOverlay(hooks.overlayShowInstantMessage, "You flanked.", kGreen, 3.f);
    }
    if (tally) tally->moraleMovedByFlanks += std::abs(_moraleEnemy - enemyBefore) + std::abs(_moraleUser - userBefore);
}

void SceneController::Pause(bool isTrue) {
    // Setting the scale to zero halts what runs on game time; code that steps per frame reads
    // isPaused instead, as BirdItemCtrl does.
    engine::Time::SetTimeScale(isTrue ? 0.f : 1.f);
    isPaused = isTrue;
    // A resume by hand also cancels the pending automatic one. Otherwise that timer could fire
    // during a later pause and end it too early.
    if (!isTrue && _resumeTimer && engine::Engine::TryCurrent()) {
        engine::Engine::Current().scheduler().CancelTimer(_resumeTimer);
        _resumeTimer = {};
    }
}

void SceneController::PauseFor(double realSeconds) {
    Pause(true);
    if (!engine::Engine::TryCurrent()) return;
    // The timer runs on real time, because game time stands still during the pause it has to end.
    // Without an engine there is no timer, and the pause lasts until Pause(false) is called.
    _resumeTimer = engine::Engine::Current().scheduler().AddTimer(
        realSeconds, [this] { Pause(false); }, true, gameObject());
}

// ---- Summary ----

const char* SceneController::MissionTypeName(Data::MissionType type) {
    switch (type) {
        case Data::MissionType::CAMPAIGN: return "campaign";
        case Data::MissionType::BOSSES: return "boss";
        case Data::MissionType::CHALLENGES: return "challenge";
        case Data::MissionType::CUSTOM: return "custom";
        case Data::MissionType::LIVE_MAIN_MENU: return "menu";
    }
    // Reached only by a value outside the enumeration, for example one cast from a number.
    return "campaign";
}

// At most one record is open, and it is the last in the list. One that is still open here belongs
// to an undecided battle and is replaced, which matters for the menu battle because it loads
// without unloading first.
void SceneController::_OpenRecord() {
    if (_recordOpen) battleRecords.pop_back();
    BattleRecord r;
    r.mission = currentMission;
    r.type = currentMissionType;
    battleRecords.push_back(r);
    _recordOpen = true;
}

// Fixes the final figures while the stage and background still exist, since _FillCustomRecord
// reads both. A second call does nothing, so the first result stands.
void SceneController::_CloseRecord(const char* result) {
    if (!_recordOpen) return;
    BattleRecord& r = battleRecords.back();
    r.result = result;
    r.moraleUser = _moraleUser;
    r.moraleEnemy = _moraleEnemy;
    r.seconds = engine::Time::time() - battleStartTime;
    _FillCustomRecord(r);
    _recordOpen = false;
}

// Adds the settings of a custom battle and leaves other records as they are. The trench count is
// that of lane 0 on the stage as built, not the requested trenchCount, and is 0 without such a
// lane.
void SceneController::_FillCustomRecord(BattleRecord& r) const {
    if (r.type != Data::MissionType::CUSTOM) return;
    BattleRecord::Custom c;
    c.difficulty = int(difficulty);
    c.mapLength = int(mapLength);
    c.aiSetting = int(aiSetting);
    c.bunkers = bunkersEnabled;
    c.wires = wiresEnabled;
    c.troops = selectedTroops;
    if (StageItemBaseCtrl* s = stage()) {
        const WaypointsHelperCtrl* waypoints = s->WaypointsHelper.Get();
        const auto* lane = waypoints ? waypoints->GetPathway(0) : nullptr;
        c.trenches = lane ? int(lane->Covers.size()) : 0;
        c.rain = !s->gameObject()->GetComponentsInChildren<RainItemCtrl>().empty();
    }
    if (GameObject* bg = _activatedStageItemBG.Get()) c.background = bg->name();
    r.custom = c;
}

// The result points into battleRecords, so use it at once: adding or removing a record can make it
// dangle.
SceneController::BattleRecord* SceneController::_Tally() {
    // A record closes when the battle is decided: what follows is not counted.
    return _recordOpen && !battleRecords.empty() ? &battleRecords.back() : nullptr;
}

void SceneController::TallyShot(const SceneItemBaseCtrl& unit) {
    BattleRecord* r = _Tally();
    if (!r) return;
    ++(unit.isEnemy ? r->shotsByEnemy : r->shotsByUser);
    // Kinds are keyed by side and item together, so the same item used by both sides has two
    // entries. An entry appears when it is first counted.
    if (unit.itemData) ++r->byKind[{unit.isEnemy, unit.itemData->itemId}].shots;
}

// The two counts look at different units: the side total goes by the target, the kind entry by the
// attacker. An enemy hit by its own side therefore adds to hitsByUser, while the damage goes to
// damageToOwnSide of the attacker's kind.
void SceneController::TallyHit(const SceneItemBaseCtrl& target, const SceneItemBaseCtrl* attacker, int damage,
                               bool killed) {
    BattleRecord* r = _Tally();
    if (!r) return;
    // The side counts hits on the other side's units, as before.
    ++(target.isEnemy ? r->hitsByUser : r->hitsByEnemy);
    // A hit without a known attacker counts for the side total but for no kind.
    if (!attacker || !attacker->itemData) return;
    BattleRecord::Kind& k = r->byKind[{attacker->isEnemy, attacker->itemData->itemId}];
    ++k.hits;
    const bool own = attacker->isEnemy == target.isEnemy;
    (own ? k.damageToOwnSide : k.damageDealt) += damage;
    if (killed) ++(own ? k.ownSideKills : k.kills);
}

void SceneController::TallyKindDeployed(int itemId, bool isEnemy) {
    if (BattleRecord* r = _Tally()) ++r->byKind[{isEnemy, itemId}].deployed;
}

void SceneController::TallyDeploy(bool byEnemy) {
    if (BattleRecord* r = _Tally()) ++(byEnemy ? r->deploysByEnemy : r->deploysByUser);
}

void SceneController::TallyBoosterDamage(bool shielded, float amount) {
    // The fraction is cut off at each call, so 2.7 adds 2 and amounts below 1 add nothing.
    if (BattleRecord* r = _Tally()) (shielded ? r->damageShielded : r->damageAddedByBooster) += int(amount);
}

// Returns copies. For a battle still running, the morale, the duration and the custom settings are
// filled in on the copy as of now, and the stored record is left for _CloseRecord to complete.
std::vector<SceneController::BattleRecord> SceneController::BattleSummary() const {
    std::vector<BattleRecord> out = battleRecords;
    if (_recordOpen && !out.empty()) {
        out.back().moraleUser = _moraleUser;
        out.back().moraleEnemy = _moraleEnemy;
        out.back().seconds = engine::Time::time() - battleStartTime;
        _FillCustomRecord(out.back());
    }
    return out;
}

namespace {
// Each byte is mixed in with an exclusive or and a multiplication, so the result depends on the
// order of the values as well as on the values themselves.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Every number is widened to the same type first, so a bool, an int and a size each add the
    // same number of bytes.
    void Int(long long v) { Bytes(&v, sizeof v); }
    // Positions are rounded to 1/1000 so the hash reads the state, not float noise.
    void Pos(float v) { Int(std::llround(double(v) * 1000)); }
    void Str(const std::string& s) {
        // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
        // differs from "a" then "bc".
        Int((long long)s.size());
        Bytes(s.data(), s.size());
    }
};
}  // namespace

// Condenses the state of the battle into 16 hexadecimal digits for comparing two runs. The order
// of the fields is part of the result, so adding, removing or moving one changes every hash.
// Durations and shot or hit tallies are left out, so runs that differ only in those agree.
std::string SceneController::StateHash() const {
    Fnv f;
    f.Int(currentMission);
    f.Int(int(currentMissionType));
    f.Int(warStarted);
    f.Int(warEnded);
    f.Int(warPassed);
    f.Int(isPaused);
    f.Int(_moraleUser);
    f.Int(_moraleEnemy);
    f.Int(_currentCouragePoints);
    f.Int(_currentRagePoints);
    f.Int(totalExpense);
    f.Int(deathCount);
    f.Int(_gainedMoneyFromUnits);
    for (const auto& [id, n] : usedItems) {
        f.Int(id);
        f.Int(n);
    }
    for (const BattleRecord& r : battleRecords) {
        f.Int(r.mission);
        f.Int(int(r.type));
        f.Str(r.result);
        f.Int(r.moraleUser);
        f.Int(r.moraleEnemy);
    }
    if (LocalStore* store = LocalStore::instance) {
        f.Int(store->fuelCount());
        f.Int(store->coinCount());
    }
    if (StageItemBaseCtrl* s = stage()) {
        f.Int(s->occuppiedCover);
        f.Int(s->occuppiedCoverEnemy);
        for (const auto* side : {&s->trenchSlotsUser, &s->trenchSlotsEnemy})
            for (const auto& lane : *side)
                for (const auto& slot : lane) {
                    // An absent slot gives -1 and an empty one 0, so the two states hash
                    // differently.
                    f.Int(slot ? (long long)slot->size() : -1);
                    if (slot)
                        for (int b : *slot) f.Int(b);
                }
    }
    for (const SceneItemPooler* pool : {&userUnitsPooler, &enemyUnitsPooler})
        for (const auto& ref : pool->pooledItems) {
            const SceneItemBaseCtrl* u = ref.Get();
            // Pooled units that are not live are skipped. The rest are read in pool order, so the
            // same units in another order give another hash.
            if (!u || !u->IsLive()) continue;
            f.Str(u->instanceId);
            f.Int(u->bunchId);
            f.Int(u->pathwayIndex);
            f.Int(u->currentCoverIndex);
            f.Pos(u->transform().position().x);
            f.Pos(u->transform().position().y);
        }
    if (CameraController* camera = CameraController::instance)
        if (camera->MainCamera) f.Pos(camera->MainCamera->transform().position().x);
    // Sixteen digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", (unsigned long long)f.h);
    return text;
}

// ---- Backgrounds and templates ----

std::string SceneController::StageBGNameForMission(int m, const std::string& given) {
    if (!BuildConfig::newWorldOrder) return given;
    if (m == 0) return "BG_0";
    if (m >= 1 && m <= 96) return "BG_" + std::to_string((m - 1) / 8 % 7 + 1);
    if (m >= 97 && m <= 128) return "BG_DDAY_" + std::to_string((m - 97) / 8 % 4 + 1);
    if (m >= 129 && m <= 168) return "BG_SOMME_" + std::to_string((m - 129) / 8 % 5 + 1);
    return given;
}

void SceneController::ActivateStageItemBG(const std::string* prefabName) {
    std::string name = StageBGNameForMission(currentMission, prefabName ? *prefabName : std::string());
    StageItemBaseCtrl* s = stage();
    // In a custom battle the player's choice replaces the name worked out from the mission; if
    // that choice is empty, BG_2 is used below.
    if (s && s->missionData && s->missionData->name == Items::MissionRecordName(kCustomMission)) name = selectedBG;
    if (name.empty()) name = "BG_2";
    engine::Log::Debug("Stage background " + name);
    // The old background is switched off before the search, so a name that no child carries leaves
    // no background active.
    DeactivateStageItemBG();
    GameObject* container = StageItemBGContainer.Get();
    if (!container) return;
    for (int i = 0; i < container->childCount(); ++i) {
        GameObject* child = container->GetChild(i);
        // A child that is being destroyed may still be in the list under the same name, so it is
        // passed over.
        if (child->name() == name && !child->IsDestroying()) {
            _activatedStageItemBG = child;
            child->SetActive(true);
            return;
        }
    }
}

void SceneController::DeactivateStageItemBG() {
    if (GameObject* bg = _activatedStageItemBG.Get()) bg->SetActive(false);
    _activatedStageItemBG.Reset();
}

namespace {
// Serves as a membership test: it returns the name itself when it is listed and an empty string
// otherwise, which callers such as CreateDynamicItem take as "no such template".
std::string FindName(const std::vector<std::string>& list, const std::string& name) {
    for (const auto& n : list)
        if (n == name) return n;
    return {};
}
}  // namespace

std::string SceneController::GetStagePrefabByName(const std::string& name) const {
    return FindName(stagePrefabs, name);
}
std::string SceneController::GetStageBGPrefabByName(const std::string& name) const {
    return FindName(stageItemBGPrefabs, name);
}
std::string SceneController::GetDynamicsItemPrefabByName(const std::string& name) const {
    return FindName(dynamicsItemPrefabs, name);
}

// The wins of the location the current mission belongs to. It gives 0 without a store or the item
// data, which reads the same as no wins.
int SceneController::GetCurrentLocationWins() const {
    if (!LocalStore::instance || !Items::instance) return 0;
    return LocalStore::instance->GetWins(int(Items::instance->GetLocationType(currentMission)));
}

void SceneController::SetCurrentLocationWins(int campaign) {
    if (!LocalStore::instance || !Items::instance) return;
    // The location comes from the mission passed in, not from currentMission, and the mission
    // number itself is stored as the win count.
    LocalStore::instance->SetWins(int(Items::instance->GetLocationType(campaign)), campaign);
}
