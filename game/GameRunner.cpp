#include "game/GameRunner.h"

#include <SDL.h>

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

namespace {
// The first scene until the start-up sequence takes over.
void RegisterScenes() {
    engine::SceneManager::Register("BootScene", [](engine::Scene&) { engine::GameObject::Create("Boot"); });
    engine::RegisterRenderTestScene();
    engine::RegisterUiSampleScene();
}
}  // namespace

int RunTrenchwork(const engine::LaunchOptions& options) {
    if (SDL_Init(0) != 0) {
        engine::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    int code = 0;
    {
        engine::Application app(options);
        engine::RenderSystem::Install(app);
        engine::InputSystem::Install(app);
        if (!options.headless) engine::Audio::Open();  // headless runs stay silent
        engine::UiRenderer::InstallInto(app.engine());
        RegisterScenes();
        const std::string first = options.scene.empty() ? "BootScene" : options.scene;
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
