#include "game/startup/Main.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/storage/Settings.h"
#include "game/battle/director/SceneController.h"
#include "game/common/IO.h"
#include "game/common/StartupHooks.h"
#include "game/data/Items.h"
#include "game/services/PlatformServices.h"
#include "game/sound/SoundController.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"
#include "game/storage/SaveProblem.h"
#include "game/storage/StoreProgress.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"

Main* Main::instance = nullptr;
bool Main::created = false;
bool Main::appLoaded = false;
Main::Paths Main::paths;

namespace {
// The stores live for the whole process, like start-up's own state.
struct ProcessStores {
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<Items> items;
    std::unique_ptr<ItemsStoreCatalog> catalog;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<StoreProgress> progress;
};
ProcessStores& Stores() {
    static ProcessStores stores;
    return stores;
}

// Main's hooks are filled before anything runs, in every program that holds Main.
const bool kStartupHooksFilled = [] {
    StartupHooks& hooks = StartupHooks::Get();
    hooks.processSettings = []() -> engine::Settings& { return Main::ProcessSettings(); };
    hooks.restart = [](bool reset) {
        if (Main::instance) Main::instance->Restart(reset);
    };
    return true;
}();
}  // namespace

engine::Settings& Main::ProcessSettings() {
    ProcessStores& s = Stores();
    if (!s.settings) {
        s.settings = std::make_unique<engine::Settings>(paths.settings.empty() ? engine::Settings::DefaultPath()
                                                                               : paths.settings);
        SaveProblem::Watch(*s.settings);
    }
    return *s.settings;
}

void Main::ResetForTests() {
    ProcessStores& s = Stores();
    if (s.items) s.items->SetPlayerProgress(nullptr);
    IO::SetRoutineHost(nullptr);
    IO::SetHttpClient(nullptr);
    PlatformServices::Reset();  // they may hold the settings
    s.progress.reset();
    s.store.reset();
    s.catalog.reset();
    s.items.reset();
    s.settings.reset();
    SaveProblem::Reset();
    instance = nullptr;
    created = false;
    appLoaded = false;
}

void Main::Awake() {
    if (!created) {
        instance = this;
        gameObject()->DontDestroyOnLoad();
        created = true;
    }
    if (appLoaded) return;  // a later Main does nothing
    _StartUp();
}

void Main::_StartUp() {
    SetProgress(0.1f);

    ProcessStores& s = Stores();
    ProcessSettings();
    s.items = std::make_unique<Items>();
    s.catalog = std::make_unique<ItemsStoreCatalog>(*s.items);
    s.store = std::make_unique<LocalStore>(*s.settings, *s.catalog);
    s.progress = std::make_unique<StoreProgress>(*s.store);
    s.items->SetPlayerProgress(s.progress.get());
    // Main hosts the picture cache's waits and lives as long as the process.
    IO::SetRoutineHost(this);
    if (auto* app = engine::Application::Current()) IO::SetHttpClient(&app->http());
    s.items->StartPromotion(*this, [](const std::string& url, std::function<void(Items::Picture)> done) {
        IO::TryGetTextureFromPath(url, std::move(done));
    });

    // 60 frames a second and a screen that never sleeps.
    if (auto* app = engine::Application::Current()) app->SetTargetFrameRate(60);
    SDL_DisableScreenSaver();

    const std::string asset = paths.configAsset.empty()
                                  ? engine::io::Join(engine::io::AssetsPath(), "config/AppConfig.json")
                                  : paths.configAsset;
    // Mission files load in the background in a window. Headless runs read them at once: a battle
    // must not depend on how fast worker threads finish, or equal seeds could play differently.
    if (auto* app = engine::Application::Current(); app && !app->headless())
        s.items->SetFileRequest(Items::WebFileRequest(app->http()));
    const bool ok = s.items->LoadConfigsFromFile(asset, [this] {
        engine::Log::Info("Items loaded");
        SetProgress(0.3f);
        LocalStore::instance->LoadUserData(nullptr, [this] { _OnUserDataLoaded(); });
    });
    if (!ok) {
        // No half-loaded game: without its configuration the game does not start.
        engine::Log::Error("The game cannot start: the configuration asset \"" + asset + "\" could not be read");
        if (auto* app = engine::Application::Current()) app->Quit(1);
        return;
    }
    appLoaded = true;
}

void Main::_OnUserDataLoaded() {
    if (engine::Engine::Current().scenes().activeScene().name() != "MainScene")
        instance->StartRoutine(instance->_LoadMainScene());
    else OnLoadedMainScene();

    // Old saves counted D-Day wins as campaign wins; keep whichever is further.
    LocalStore* store = LocalStore::instance;
    const int campaignWins = store->GetDataInt("campaign_wins", 0);
    if (campaignWins > 80 && campaignWins > store->GetDataInt("dday_wins", 0))
        store->SetData("dday_wins", campaignWins);
}

void Main::SetProgress(float progress) {
    if (engine::Engine::Current().scenes().activeScene().name() == "MainScene") return;
    if (ProgressPanelCtrl* panel = ProgressPanel.Get()) panel->SetProgress(progress);
}

engine::Routine Main::_LoadMainScene() {
    auto& fx = engine::Random::Fx();
    co_await engine::WaitForSeconds(7);
    _asyncLoad = engine::Engine::Current().scenes().LoadSceneAsync("MainScene");
    _asyncLoad->allowSceneActivation = false;
    SetProgress(fx.Range(0.4f, 0.6f));
    co_await engine::WaitForSeconds(0.2);
    while (_asyncLoad->progress() < 0.9f) co_await engine::NextFrame{};
    SetProgress(fx.Range(0.6f, 0.7f));
    co_await engine::WaitForSeconds(1.2);
    SetProgress(fx.Range(0.7f, 0.9f));
    _asyncLoad->allowSceneActivation = true;
    _asyncLoad->completed.Add([](engine::AsyncOperation&) {
        if (Main::instance) Main::instance->OnLoadedMainScene();
    });
}

void Main::OnLoadedMainScene() {
    if (instance) instance->StartRoutine(instance->_OnLoadedMainScene());
}

engine::Routine Main::_OnLoadedMainScene() {
    co_await engine::EndOfFrame{};
    if (SoundController::instance) SoundController::instance->Init();
    else engine::Log::Error("MainScene has no sound manager");
    if (SceneController::instance) SceneController::instance->Init();
    else engine::Log::Error("MainScene has no battle director");
}

void Main::Restart(bool reset) {
    if (reset && LocalStore::instance) LocalStore::instance->ResetLocalStore();
    const StartupHooks::Windows& windows = StartupHooks::Get().windows;
    if (windows.closeAllWindows) windows.closeAllWindows();
    if (windows.showMainMenuWindow) windows.showMainMenuWindow();
}
