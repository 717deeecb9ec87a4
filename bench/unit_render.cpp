// Drawing a battle: a frame with 300, 1,000 and 3,000 units drawn through the
// sprite-sheet renderer (the baked rifleman atlas, both sides' looks) by the
// software backend and by the SDL window renderer on its default driver (with
// the process's resident memory), and the sheet-authoring tool composing one
// unit's atlas.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BattleBench.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/render/SceneItemRenderHelperCtrl.h"
#include "game/render/SpriteSheetAuthoringScene.h"

namespace {

// The process's resident memory in MB (0 where /proc is not there).
double ResidentMb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
    std::fclose(f);
    return read ? double(resident) * 4096.0 / (1024.0 * 1024.0) : 0;
}

// The battle drawn by `backend` (the software one when null).
void RunDrawnBattle(benchmark::State& state, std::unique_ptr<engine::RenderBackend> backend) {
    const int units = int(state.range(0));
    engine::Log::SetEcho(false);
    engine::Engine engine;
    if (!backend) backend = std::make_unique<engine::SoftwareRenderBackend>(1280, 720);
    engine.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
    engine.SetRenderEnabled(true);
    Data::SceneItemData soldier = bench::Soldier();
    soldier.renderData.prefabSpriteName = "rifleman";
    soldier.renderData.randomizePosition = true;
    bench::Battle battle(soldier);
    auto* camObj = engine::GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({20, -1, -10});
    camObj->AddComponent<engine::Camera>()->orthographicSize = 3.6f;
    SceneController* director = battle.MakeDirector(units);
    int drawn = 0;
    battle.Deploy(director, units, 29, [&](SceneItemBaseCtrl* u) {
        if (u->RenderHelper && u->RenderHelper->RenderContainer->childCount() > 0) ++drawn;
    });
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["units"] = units;
    state.counters["drawn"] = drawn;
    if (auto* rs = engine::RenderSystem::Current()) state.counters["draw_items"] = rs->lastItemCount();
    state.counters["rss_mb"] = ResidentMb();
}

void DrawnBattleFrame(benchmark::State& state) { RunDrawnBattle(state, nullptr); }
BENCHMARK(DrawnBattleFrame)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// The same through the SDL window renderer (needs a display, e.g. a virtual one:
// xvfb-run -s "-screen 0 1280x720x24" bench/bench_unit_render); without one it
// says so and is skipped.
void DrawnBattleFrameWindow(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError((std::string("skipped: no display for a window (") + SDL_GetError() + ")").c_str());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    auto backend = window ? engine::SdlRenderBackend::ForWindow(window, false) : nullptr;
    if (!backend) {
        state.SkipWithError("no window renderer");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(backend->renderer(), &info);
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + "/" + (info.name ? info.name : "?"));
    RunDrawnBattle(state, std::move(backend));
    SDL_DestroyWindow(window);
}
BENCHMARK(DrawnBattleFrameWindow)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// One unit's atlas: six animations of eight frames, rendered, trimmed, packed, written.
void ComposeOneAtlas(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto out = std::filesystem::temp_directory_path() / "tw_bench_atlas";
    for (auto _ : state) {
        engine::Engine engine;
        auto& job = SpriteSheetAuthoringScene::NextJob();
        // NextJob hands out a reference, so the job is cleared and refilled on each pass, before
        // the scene that uses it loads.
        job = {};
        // Argument 0 composes the rifleman and 1 the m4_sherman.
        job.figures = {state.range(0) ? "m4_sherman" : "rifleman"};
        job.outputFolder = out.string();
        SpriteSheetAuthoringScene::Register();
        // The stepping below ends only once a quit is requested, so each iteration needs its own
        // engine.
        engine.scenes().LoadScene(SpriteSheetAuthoringScene::kName);
        while (!engine.quitRequested()) engine.Step(1.0 / 60.0);
    }
    // The iterations all write to the same folder, which is removed after the timed loop.
    std::filesystem::remove_all(out);
}
BENCHMARK(ComposeOneAtlas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
