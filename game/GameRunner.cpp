#include "game/GameRunner.h"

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
#include "game/battle/Main.h"
#include "game/battle/SceneController.h"
#include "game/battle/StartupScenes.h"
#include "game/data/BuildConfig.h"

namespace {
void RegisterScenes() {
    RegisterStartupScenes();
    // Engine showcase scenes, reachable with --scene.
    engine::RegisterRenderTestScene();
    engine::RegisterUiSampleScene();
}

void AddSummary(engine::Application& app) {
    app.AddSummaryWriter([](engine::Application::Json& s) {
        s["director_initialised"] = SceneController::instance && SceneController::instance->initialised();
    });
}
}  // namespace

int RunTrenchwork(const engine::LaunchOptions& options) {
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
        const std::string first = options.scene.empty() ? "ConsentScene" : options.scene;
        if (!engine::SceneManager::IsRegistered(first)) {
            engine::Log::Error("There is no scene named \"" + first + "\"");
            code = 2;
        } else {
            app.engine().scenes().LoadScene(first);
            code = app.Run();
        }
    }
    engine::Audio::Close();
    SDL_Quit();
    return code;
}
