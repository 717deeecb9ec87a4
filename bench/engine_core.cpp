// Per-frame cost of the engine core.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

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
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
