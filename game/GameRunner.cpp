#include "game/GameRunner.h"

#include <cmath>
#include <csignal>
#include <limits>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/sample/UiSampleScene.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/multiplayer/MultiplayerScriptActions.h"
#include "game/render/SpriteSheetAuthoringScene.h"
#include "game/render/UnitGalleryScene.h"
#include "game/screens/map/MissionsWindowCtrl.h"
#include "game/screens/menu/MenuWindows.h"
#include "game/screens/shop/RewardSampleScene.h"
#include "game/screens/tutorials/TutorialController.h"
#include "game/services/ConsentManagementSystem.h"
#include "game/startup/Main.h"
#include "game/startup/StartupScenes.h"
#include "game/storage/LocalStore.h"
#include "game/storage/SaveProblem.h"
#include "game/ui/windows/InterfaceScriptActions.h"
#include "game/ui/windows/WindowController.h"
#include "game/ui/windows/WindowSampleScene.h"

namespace {
void RegisterScenes() {
    RegisterStartupScenes();
    SceneController::RegisterDeployScriptAction();
    SceneController::RegisterSpecialsScriptActions();
    InterfaceScriptActions::Register();
    RegisterStageScriptActions();
    // Engine showcase scenes, reachable with --scene.
    engine::RegisterRenderTestScene();
    engine::RegisterUiSampleScene();
    RegisterWindowSampleScene();
    RegisterRewardSampleScene();
    // The sheet-authoring tool's scene (the build runs it through sheet_composer).
    SpriteSheetAuthoringScene::Register();
    UnitGalleryScene::Register();
}

// What the player's boosters and special items did in a battle.
engine::Application::Json SpecialsSummary(const SceneController::BattleRecord& b) {
    auto boosters = engine::Application::Json::object();
    for (const auto& [id, uses] : b.boostersUsed) boosters[std::to_string(id)] = uses;
    return {{"boosters_used", boosters},
            {"masks_by_user", b.masksByUser},
            {"masks_by_enemy", b.masksByEnemy},
            {"gas_attacks_by_user", b.gasAttacksByUser},
            {"gas_attacks_by_enemy", b.gasAttacksByEnemy},
            {"courage_added_by_booster", b.courageAddedByBooster},
            {"damage_added_by_booster", b.damageAddedByBooster},
            {"damage_shielded", b.damageShielded},
            {"heals_by_user", b.healsByUser},
            {"reinforcement_squads", b.reinforcementSquads},
            {"support_strikes", b.supportStrikes},
            {"mode_strikes", b.modeStrikes},
            {"money_boxes", b.moneyBoxes}};
}

// What each kind did, keyed by unit id; a kind that fought on both sides keeps
// the plain key for the player's units and "<id>/enemy" for the opponent's.
engine::Application::Json ByKindSummary(const SceneController::BattleRecord& b) {
    auto out = engine::Application::Json::object();
    for (const auto& [key, k] : b.byKind) {
        const auto& [enemy, id] = key;
        std::string name = std::to_string(id);
        if (enemy && b.byKind.count({false, id})) name += "/enemy";
        out[name] = {{"side", enemy ? "enemy" : "user"},
                     {"deployed", k.deployed},
                     {"shots", k.shots},
                     {"hits", k.hits},
                     {"damage_dealt", k.damageDealt},
                     {"damage_to_own_side", k.damageToOwnSide},
                     {"kills", k.kills},
                     {"own_side_kills", k.ownSideKills},
                     {"deaths", k.deaths}};
    }
    return out;
}

void AddSummary(engine::Application& app) {
    app.AddSummaryWriter([](engine::Application::Json& s) {
        SceneController* director = SceneController::instance;
        s["director_initialised"] = director && director->initialised();
        auto battles = engine::Application::Json::array();
        if (director)
            for (const auto& b : director->BattleSummary()) {
                engine::Application::Json battle = {{"mission", b.mission},
                                                    {"type", SceneController::MissionTypeName(b.type)},
                                                    {"result", b.result},
                                                    {"morale_user", b.moraleUser},
                                                    {"morale_enemy", b.moraleEnemy},
                                                    {"seconds", b.seconds},
                                                    {"kills_by_user", b.killsByUser},
                                                    {"kills_by_enemy", b.killsByEnemy},
                                                    {"flanks_by_user", b.flanksByUser},
                                                    {"flanks_by_enemy", b.flanksByEnemy},
                                                    {"shots_by_user", b.shotsByUser},
                                                    {"shots_by_enemy", b.shotsByEnemy},
                                                    {"hits_by_user", b.hitsByUser},
                                                    {"hits_by_enemy", b.hitsByEnemy},
                                                    {"deploys_by_user", b.deploysByUser},
                                                    {"deploys_by_enemy", b.deploysByEnemy},
                                                    {"morale_moved_by_kills", b.moraleMovedByKills},
                                                    {"morale_moved_by_flanks", b.moraleMovedByFlanks},
                                                    {"specials", SpecialsSummary(b)},
                                                    {"by_kind", ByKindSummary(b)}};
                // A custom battle's settings as the battle has them.
                if (const auto& c = b.custom)
                    battle["custom"] = {{"difficulty", c->difficulty},
                                        {"map_length", c->mapLength},
                                        {"ai_setting", c->aiSetting},
                                        {"trenches", c->trenches},
                                        {"bunkers", c->bunkers},
                                        {"wires", c->wires},
                                        {"rain", c->rain},
                                        {"background", c->background},
                                        {"troops", c->troops}};
                battles.push_back(std::move(battle));
            }
        s["battles"] = battles;
        s["state_hash"] = director ? director->StateHash() : std::string();
        s["windows"] = WindowController::OpenedWindowLog();
        // The player's progress as stored at the end of the run.
        if (LocalStore* store = LocalStore::instance) {
            auto boosters = engine::Application::Json::object();
            for (int id : {106, 107, 108, 649, 650, 651}) boosters[std::to_string(id)] = store->GetBoosterCount(id);
            auto levels = engine::Application::Json::object();
            if (Items::instance)
                for (int id : Items::instance->GetAllUnitsList())
                    if (store->IsTroopHired(id)) levels[std::to_string(id)] = store->GetItemLevel(id);
            s["player"] = {{"nickname", store->nickname()},
                           {"coins", store->coinCount()},
                           {"cash", store->cashCount()},
                           {"fuel", store->fuelCount()},
                           {"xp", store->xp()},
                           {"rank", store->currentRank()},
                           {"wins", {store->GetWins(0), store->GetWins(1), store->GetWins(2)}},
                           {"language", store->GetSelectedLanguageIndex()},
                           {"daily_rewards_collected", store->GetCollectedDailyRewards()},
                           {"daily_reward_cycle", store->GetDailyRewardCycle()},
                           {"boosters", boosters},
                           {"deck", store->GetDeck()},
                           {"levels", levels},
                           {"truck", store->GetSelectedTruck()}};
        }
        // Whether the player's progress was kept (README, "Headless runs").
        s["storage"] = {{"kept", !SaveProblem::Any()}, {"problem", SaveProblem::Reason()}};
        s["tutorials"] = {{"started", TutorialController::StartedIds()},
                          {"marked", TutorialController::MarkedIds()},
                          {"steps", TutorialController::StepLog()}};
    });
}

// Script actions of the battle: "mission" (campaign mission `id`, paying its
// fuel as the missions map does), "pause" (optional `seconds` of real time,
// then it resumes by itself), "resume" and "unload". Lines after a pause still
// come due: the script's clock keeps running while the game is paused.
SceneController* Director(std::string& error) {
    // Returns the director only once it is initialised. Otherwise the result is null and the error
    // is already filled in, so a caller just returns false. On success the error is left
    // untouched.
    SceneController* director = SceneController::instance;
    if (!director || !director->initialised()) error = "the battle director is not running yet";
    return director && director->initialised() ? director : nullptr;
}

// A battle started from a script leaves no menu window over it, as the start
// from the missions map does (the menu closes on the way to the map, the map
// on the way to the battle).
void CloseMenuWindows() {
    // The two checks are independent: either window, both or neither may be open, and Close is
    // called only on an active one.
    if (MainMenuWindowCtrl* menu = MainMenuWindowCtrl::instance; menu && menu->IsActive()) menu->Close();
    if (MissionsWindowCtrl* map = MissionsWindowCtrl::instance; map && map->IsActive()) map->Close();
}

void RegisterBattleScriptActions() {
    using Json = engine::Application::Json;
    engine::Application::RegisterScriptAction("mission", [](const Json& line, std::string& error) {
        std::int64_t value = 0;
        if (!engine::Application::ScriptInteger(line, "id", 1, std::numeric_limits<int>::max(), value, error))
            return false;
        const int id = int(value);
        if (!Items::instance || !Items::instance->GetMissionItem(id)) {
            error = "there is no campaign mission " + std::to_string(id);
            return false;
        }
        SceneController* director = Director(error);
        if (!director) return false;
        if (!director->UseCost(SceneController::kFuel, Items::instance->missionCost)) {
            engine::Log::Warning("Mission " + std::to_string(id) + " not started: no fuel");
            return true;
        }
        if (LocalStore::instance) LocalStore::instance->SetData("PlayingLevel", id);
        CloseMenuWindows();
        director->currentMissionType = Data::MissionType::CAMPAIGN;
        director->LoadCampaign(id);
        return true;
    });
    // "boss" (`id`: a boss record) starts that boss battle as the boss entry of the
    // missions map does, fuel included.
    engine::Application::RegisterScriptAction("boss", [](const Json& line, std::string& error) {
        if (!line.contains("id") || !line["id"].is_number_integer()) {
            error = "\"boss\" needs an integer \"id\"";
            return false;
        }
        const int id = line["id"].get<int>();
        if (!Items::instance || !Items::instance->GetBossItem(id) ||
            !Items::instance->GetLinkedMissionItemFromBossId(id)) {
            error = "there is no boss " + std::to_string(id);
            return false;
        }
        SceneController* director = Director(error);
        if (!director) return false;
        if (!director->UseCost(SceneController::kFuel, Items::instance->missionCost)) {
            engine::Log::Warning("Boss " + std::to_string(id) + " not started: no fuel");
            return true;
        }
        CloseMenuWindows();
        director->currentMissionType = Data::MissionType::BOSSES;
        director->LoadBoss(id);
        return true;
    });
    engine::Application::RegisterScriptAction("pause", [](const Json& line, std::string& error) {
        SceneController* director = Director(error);
        if (!director) return false;
        if (line.contains("seconds")) {
            if (!line["seconds"].is_number() || !(line["seconds"].get<double>() > 0) ||
                !std::isfinite(line["seconds"].get<double>())) {
                error = "\"pause\" needs a positive number of \"seconds\"";
                return false;
            }
            director->PauseFor(line["seconds"].get<double>());
        } else {
            director->Pause(true);
        }
        return true;
    });
    engine::Application::RegisterScriptAction("resume", [](const Json&, std::string& error) {
        SceneController* director = Director(error);
        if (director) director->Pause(false);
        return director != nullptr;
    });
    engine::Application::RegisterScriptAction("unload", [](const Json&, std::string& error) {
        SceneController* director = Director(error);
        if (director) director->UnloadMission();
        return director != nullptr;
    });
}

// What one run of the game leaves behind in the process: start-up's stores and
// flags, the run's logs and the environment switch. A later run in the same
// process starts from scratch, as a new process would.
void ForgetRun(Data::ENVIRONMENT environment) {
    Main::ResetForTests();
    TutorialController::ClearLog();
    WindowController::OpenedWindowLog().clear();
    BuildConfig::env = environment;
}
}  // namespace

int RunTrenchwork(const engine::LaunchOptions& options) {
    // A network peer that goes away must not end the game (writes fail with EPIPE instead).
    std::signal(SIGPIPE, SIG_IGN);
    static const Data::ENVIRONMENT buildEnvironment = BuildConfig::env;
    ForgetRun(buildEnvironment);
    if (SDL_Init(0) != 0) {
        engine::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    if (options.environment == "development") BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;
    else if (options.environment == "production") BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
    Main::paths.settings = options.settingsPath;
    int code = 0;
    {
        engine::Application app(options);
        engine::RenderSystem::Install(app);
        engine::InputSystem::Install(app);
        if (!options.headless) engine::Audio::Open();  // headless runs stay silent
        engine::UiRenderer::InstallInto(app.engine());
        RegisterScenes();
        AddSummary(app);
        RegisterBattleScriptActions();
        ConsentManagementSystem::RegisterScriptAction();
        // A headless run asks for consent only when started on the gate itself.
        ConsentManagementSystem::askWhenHeadless = options.scene == "ConsentScene";
        InstallMultiplayer(app);
        const std::string first = options.scene.empty() ? "ConsentScene" : options.scene;
        if (!engine::SceneManager::IsRegistered(first)) {
            engine::Log::Error("There is no scene named \"" + first + "\"");
            code = 2;
        } else {
            app.engine().scenes().LoadScene(first);
            code = app.Run();
            // Progress that could not be kept is a failed run, told by its own code.
            if (code == 0 && SaveProblem::Any()) code = 3;
        }
    }
    ForgetRun(buildEnvironment);
    engine::Audio::Close();
    SDL_Quit();
    return code;
}
