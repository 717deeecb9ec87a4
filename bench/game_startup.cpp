// Start-up without its fixed waits: stores, the configuration asset, the
// player's data and the loading screen, then the main scene's managers.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "game/battle/director/SceneController.h"
#include "game/sound/SoundController.h"
#include "game/startup/Main.h"
#include "game/startup/StartupScenes.h"

namespace {

void BM_StartupToMainScene(benchmark::State& state) {
    RegisterStartupScenes();
    for (auto _ : state) {
        Main::ResetForTests();
        Main::paths.settings = ":memory:";
        engine::Engine engine;
        engine.scenes().LoadScene("LoadingScene");  // Main's Awake loads everything
        engine.scenes().LoadScene("MainScene");
        SoundController::instance->Init();
        SceneController::instance->Init();
        benchmark::DoNotOptimize(SceneController::instance);
        Main::ResetForTests();
    }
}
BENCHMARK(BM_StartupToMainScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
