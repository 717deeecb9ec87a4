// Cost of the trigger pass and of ray casts with a battle's worth of colliders.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

// `units` soldiers spread over three lanes and 20 m, walking right, with 12 wire areas.
void Battlefield(int units) {
    for (int i = 0; i < units; ++i) {
        auto* g = engine::GameObject::Create("unit");
        // x repeats every 100 units and the lane every 3, so unit 100 shares x 0 with unit 0 but
        // stands one lane over. Up to 300 units, no two share a spot.
        g->transform().SetPosition({float(i % 100) * 0.2f, float(i % 3) * 1.5f, 0});
        auto* c = g->AddComponent<engine::BoxCollider>();
        c->size = {0.4f, 0.8f, 0};
        c->isTrigger = true;
    }
    for (int w = 0; w < 12; ++w) {
        auto* g = engine::GameObject::Create("wire");
        g->SetTag("Wire");
        g->transform().SetPosition({1.5f * float(w), float(w % 3) * 1.5f, 0});
        auto* c = g->AddComponent<engine::BoxCollider>();
        c->size = {1, 1, 0};
        c->isTrigger = true;
    }
    auto* ground = engine::GameObject::Create("ground");
    // This layer must agree with the 1 << 8 mask in BM_CameraRaycast, which picks out the ground
    // among the soldiers and wires.
    ground->SetLayer(8);
    ground->AddComponent<engine::BoxCollider>()->size = {100, 10, 0};
}

void BM_TriggerPass(benchmark::State& state) {
    engine::Engine engine;
    Battlefield(int(state.range(0)));
    // Runs outside the timing. Nothing moves the objects afterwards, so each timed pass meets the
    // same layout.
    engine.Step(1.0 / 60);
    for (auto _ : state) engine::Physics::UpdateTriggers();
}
BENCHMARK(BM_TriggerPass)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CameraRaycast(benchmark::State& state) {
    engine::Engine engine;
    Battlefield(300);
    engine::RaycastHit hit;
    // Starts 10 short of the z 0 plane where the colliders lie, so a reach of 1000 is ample.
    const engine::Ray ray{{5, 1, -10}, {0, 0, 1}};
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::Raycast(ray, 1000, 1 << 8, hit));
}
BENCHMARK(BM_CameraRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
