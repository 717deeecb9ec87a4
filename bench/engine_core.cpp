// Per-frame cost of the engine core.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Times engine.Step for a flat crowd: one root with count children, each carrying one component.
// One benchmark has every Update read and write its transform, the other has Updates that return
// at once, so the gap between them shows what moving an object costs. Rendering is off in both.
class Mover : public engine::Component {
public:
    void Update() override {
        auto p = transform().localPosition();
        p.x += 0.01f;
        transform().SetLocalPosition(p);
    }
};

void BM_FrameUpdate(benchmark::State& state) {
    engine::Engine engine;
    const int count = int(state.range(0));
    engine::GameObject* parent = engine::GameObject::Create("root");
    for (int i = 0; i < count; ++i) engine::GameObject::Create("u", parent)->AddComponent<Mover>();
    engine.SetRenderEnabled(false);
    // One untimed frame, so that first-frame work stays out of the measured loop.
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What the frame costs per component when the components do nothing: the
// walk itself (ns_per_component).
class Idle : public engine::Component {
public:
    void Update() override {}
};

void BM_EmptyUpdate(benchmark::State& state) {
    engine::Engine engine;
    const int count = int(state.range(0));
    engine::GameObject* parent = engine::GameObject::Create("root");
    for (int i = 0; i < count; ++i) engine::GameObject::Create("u", parent)->AddComponent<Idle>();
    engine.SetRenderEnabled(false);
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    // The rate flag gives count * 1e-9 * iterations / seconds, and kInvert flips it into
    // nanoseconds per component: 10000 components in a 50 us frame read as 5.
    state.counters["ns_per_component"] = benchmark::Counter(
        double(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
