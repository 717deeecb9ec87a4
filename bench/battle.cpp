// Battle frame cost with 100, 300, 1,000 and 3,000 live units, and a whole
// five-minute headless battle of the real game (mission 1, a scripted player).
// BattleFrame shows the effects (muzzle flashes, blood), as a drawn frame
// does; BattleFrameHeadless skips them, as frames that draw nothing do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Settings.h"
#include "game/GameRunner.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/AppConfig.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"

namespace {

Data::SceneItemData Soldier(int id) {
    Data::SceneItemData u;
    u.itemId = id;
    u.healthPoints = u.healthPointsMax = 100000;  // nobody dies: the count stays
    u.hitPoints = u.hitPointsMax = 1;
    u.attackRange = u.attackRangeMax = 5;
    u.hitSpeed = 1.0f;
    u.hitTime = 0.2f;
    u.isWalkable = true;
    u.runAndHit = true;  // walks and shoots: every unit scans every frame
    u.avoidTrench = true;
    u.speed = 0.05f;
    u.isAttackableByUnits = true;
    return u;
}

void RunBattleFrame(benchmark::State& state, bool drawn) {
    const int units = int(state.range(0));
    engine::Log::SetEcho(false);
    engine::Engine engine;
    engine.SetRenderEnabled(drawn);
    Items items;
    auto config = std::make_shared<AppConfig>();
    config->sceneItems = {Soldier(56)};
    items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
    items.LoadConfigs(config, nullptr);
    SceneItemWorld world;
    world.BuildLanes({std::string(40, '-'), std::string(40, '-'), std::string(40, '-')});
    world.warStarted = true;
    SceneItemWorld::instance = &world;
    engine::Random::SeedAll(1);
    auto* director = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    director->userUnitsPooler.amountToPool = units / 2;
    director->enemyUnitsPooler.amountToPool = units / 2;
    director->InitUnitPools();
    // Two armies facing each other across the middle of three lanes.
    for (int i = 0; i < units; ++i) {
        const bool enemy = i % 2 == 1;
        const int lane = (i / 2) % 3;
        const float x = enemy ? 21.f + float(i % 17) * 0.2f : 19.f - float(i % 17) * 0.2f;
        SceneItemBaseCtrl* u = director->AddSceneItem(56, "", enemy, {x, world.Point(lane, 0).y, 0}, lane);
        u->WalkHelper->StartWalk();
    }
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["units"] = units;
    state.counters["components"] = double(engine.liveComponentCount());
    SceneItemWorld::instance = nullptr;
}
void BattleFrame(benchmark::State& state) { RunBattleFrame(state, true); }
void BattleFrameHeadless(benchmark::State& state) { RunBattleFrame(state, false); }
BENCHMARK(BattleFrame)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BattleFrameHeadless)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Mission 1 from start-up for five minutes of game time with a player who
// deploys a rifle squad every 8 s.
void FiveMinuteBattle(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::string script = "/tmp/trenchwork_bench_battle.jsonl";
    {
        std::ofstream out(script);
        for (int i = 0; i < 36; ++i)
            out << "{\"t\": " << 12 + 8 * i << ", \"do\": \"deploy\", \"unit\": 56, \"lane\": " << i % 3 << "}\n";
        out << "{\"t\": 310, \"do\": \"quit\"}\n";
    }
    for (auto _ : state) {
        engine::LaunchOptions options;
        options.headless = true;
        options.seed = 7;
        options.settingsPath = ":memory:";
        options.scriptPath = script;
        benchmark::DoNotOptimize(RunTrenchwork(options));
    }
    std::remove(script.c_str());
}
BENCHMARK(FiveMinuteBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
