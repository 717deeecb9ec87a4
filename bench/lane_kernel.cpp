// A small lane battle written twice: once over plain arrays, once the natural
// way on the engine (a game object per unit under one container, a component
// whose Update reads its position from the transform). Units on three lanes;
// each frame each unit looks for the nearest enemy on its lane within range 2
// and fires at it with probability 0.5, or walks on. Both forms make the same
// choices (same random draws, same order), so the gap between them is what
// the engine costs per object. The run ends with the ratio per unit count.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchReport.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {

constexpr float kRange = 2.f;
constexpr float kLaneLength = 60.f;
constexpr float kStep = 0.02f;

// Tiny deterministic stream, one per unit, the same in both forms.
std::uint32_t Next(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

struct Start {
    float x;
    int lane;
    int side;
    std::uint32_t seed;
};

std::vector<Start> Layout(int n) {
    std::vector<Start> out;
    std::uint32_t s = 12345;
    for (int i = 0; i < n; ++i) {
        const float x = float(Next(s) % 60000) / 1000.f;
        out.push_back({x, i % 3, (i / 3) % 2, 0x9e3779b9u * std::uint32_t(i + 1)});
    }
    return out;
}

float Walk(float x, int side) {
    x += side == 0 ? kStep : -kStep;
    if (x >= kLaneLength) x -= kLaneLength;  // off the end: back in at the start
    if (x < 0) x += kLaneLength;
    return x;
}

// ---- Plain arrays ----

// One array of positions per lane and side; a unit knows its slot.
struct PlainBattle {
    struct Group {
        std::vector<float> x;
        std::vector<int> hits;
    };
    struct Unit {
        int lane, side, slot;
        std::uint32_t rng;
    };
    Group groups[3][2];
    std::vector<Unit> units;  // creation order

    explicit PlainBattle(int n) {
        for (const Start& s : Layout(n)) {
            Group& g = groups[s.lane][s.side];
            units.push_back({s.lane, s.side, int(g.x.size()), s.seed});
            g.x.push_back(s.x);
            g.hits.push_back(0);
        }
    }

    void Frame() {
        for (Unit& u : units) {
            Group& own = groups[u.lane][u.side];
            Group& foes = groups[u.lane][1 - u.side];
            const float x = own.x[size_t(u.slot)];
            const int n = int(foes.x.size());
            int best = -1;
            float bestD = kRange;
            for (int j = 0; j < n; ++j) {
                const float d = std::abs(foes.x[size_t(j)] - x);
                if (d <= bestD) {
                    bestD = d;
                    best = j;
                }
            }
            if (best >= 0 && (Next(u.rng) & 1)) ++foes.hits[size_t(best)];
            else own.x[size_t(u.slot)] = Walk(x, u.side);
        }
    }

    long long Checksum() const {
        long long sum = 0;
        for (const Unit& u : units) {
            const Group& g = groups[u.lane][u.side];
            sum += g.hits[size_t(u.slot)] * 7 + std::llround(g.x[size_t(u.slot)] * 1000);
        }
        return sum;
    }
};

// ---- Engine components ----

class Soldier;
struct Army {
    std::vector<Soldier*> units;        // creation order
    std::vector<Soldier*> lanes[3][2];  // by lane and side
};

class Soldier : public engine::Component {
public:
    Army* army = nullptr;
    int lane = 0, side = 0, hits = 0;
    std::uint32_t rng = 0;

    void Update() override {
        const engine::Vector3 me = transform().position();
        Soldier* best = nullptr;
        float bestD = kRange;
        for (Soldier* o : army->lanes[lane][1 - side]) {
            const float d = std::abs(o->transform().position().x - me.x);
            if (d <= bestD) {
                bestD = d;
                best = o;
            }
        }
        if (best && (Next(rng) & 1)) ++best->hits;
        else transform().SetPosition({Walk(me.x, side), me.y, me.z});
    }
};

struct EngineBattle {
    engine::Engine engine;
    Army army;

    explicit EngineBattle(int n) {
        engine.SetRenderEnabled(false);
        engine::GameObject* container = engine::GameObject::Create("Army");
        for (const Start& s : Layout(n)) {
            engine::GameObject* go = engine::GameObject::Create("Soldier", container);
            go->transform().SetPosition({s.x, float(s.lane), 0});
            Soldier* u = go->AddComponent<Soldier>();
            u->army = &army;
            u->lane = s.lane;
            u->side = s.side;
            u->rng = s.seed;
            army.units.push_back(u);
            army.lanes[s.lane][s.side].push_back(u);
        }
        engine.Step(1.0 / 60);  // Starts run; the first Update pass too
    }

    void Frame() { engine.Step(1.0 / 60); }

    long long Checksum() const {
        long long sum = 0;
        for (const Soldier* u : army.units) sum += u->hits * 7 + std::llround(u->transform().position().x * 1000);
        return sum;
    }
};

void LanePlain(benchmark::State& state) {
    PlainBattle b(int(state.range(0)));
    b.Frame();  // the engine form's first Step runs a frame too
    for (auto _ : state) b.Frame();
    benchmark::DoNotOptimize(b.Checksum());
    state.counters["units"] = double(state.range(0));
}

void LaneEngine(benchmark::State& state) {
    engine::Log::SetEcho(false);
    EngineBattle b(int(state.range(0)));
    for (auto _ : state) b.Frame();
    benchmark::DoNotOptimize(b.Checksum());
    state.counters["units"] = double(state.range(0));
}

BENCHMARK(LanePlain)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LaneEngine)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then engine/plain per unit count (medians when the
// run has repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!IsFigure(r)) continue;
            const std::string name = r.run_name.function_name;
            const std::string arg = r.run_name.args;
            (name == "LanePlain" ? plain_ : engine_)[arg] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [arg, plain] : plain_) {
            auto it = engine_.find(arg);
            if (it == engine_.end() || plain <= 0) continue;
            std::printf("lane kernel, %s units: engine %.1f us, plain %.1f us, ratio %.2f\n", arg.c_str(), it->second,
                        plain, it->second / plain);
        }
    }

private:
    std::map<std::string, double> plain_, engine_;
};

}  // namespace

int main(int argc, char** argv) {
    // Both forms must have played the same battle, or the ratio means nothing.
    for (int n : {30, 301}) {
        engine::Log::SetEcho(false);
        PlainBattle p(n);
        EngineBattle e(n);
        p.Frame();
        for (int f = 0; f < 200; ++f) {
            p.Frame();
            e.Frame();
        }
        if (p.Checksum() != e.Checksum()) {
            std::fprintf(stderr, "the two forms played different battles (%lld, %lld)\n", p.Checksum(), e.Checksum());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
