// Battle frame cost with 100, 300, 1,000 and 3,000 live units, and a whole
// five-minute headless battle of the real game (mission 1, a scripted player).
// BattleFrame shows the effects (muzzle flashes, blood), as a drawn frame
// does; BattleFrameHeadless skips them, as frames that draw nothing do.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "BattleBench.h"
#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/GameRunner.h"

namespace {

void RunBattleFrame(benchmark::State& state, bool drawn) {
    const int units = int(state.range(0));
    engine::Log::SetEcho(false);
    engine::Engine engine;
    engine.SetRenderEnabled(drawn);
    bench::Battle battle(bench::Soldier());
    battle.Deploy(battle.MakeDirector(units), units, 17);
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["units"] = units;
    state.counters["components"] = double(engine.liveComponentCount());
}
void BattleFrame(benchmark::State& state) { RunBattleFrame(state, true); }
void BattleFrameHeadless(benchmark::State& state) { RunBattleFrame(state, false); }
BENCHMARK(BattleFrame)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BattleFrameHeadless)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
    const std::string summary = "/tmp/trenchwork_bench_battle_summary.json";
    int run = 0;
    for (auto _ : state) {
        ++run;
        std::remove(summary.c_str());
        engine::LaunchOptions options;
        options.headless = true;
        options.seed = 7;
        options.settingsPath = ":memory:";
        options.scriptPath = script;
        options.summaryPath = summary;
        const int code = RunTrenchwork(options);
        // Every run must have played mission 1, or its time measures nothing.
        state.PauseTiming();
        std::ifstream in(summary);
        const auto s = nlohmann::json::parse(in, nullptr, false);
        const bool fought = code == 0 && s.is_object() && s["battles"].is_array() &&
                            std::any_of(s["battles"].begin(), s["battles"].end(),
                                        [](const auto& b) { return b["mission"] == 1 && b["seconds"] > 60; });
        state.ResumeTiming();
        if (!fought) {
            state.SkipWithError(
                ("run " + std::to_string(run) + " exited with " + std::to_string(code) + " without fighting mission 1")
                    .c_str());
            break;
        }
    }
    std::remove(script.c_str());
    std::remove(summary.c_str());
}
BENCHMARK(FiveMinuteBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the usual table, then for each frame benchmark how the time grows
// from one unit count to the next (medians when the run has repetitions).
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!IsFigure(r)) continue;
            const std::string name = r.run_name.function_name;
            if (name != "BattleFrame" && name != "BattleFrameHeadless") continue;
            times_[name][std::stoi(r.run_name.args)] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, byUnits] : times_) {
            const double* before = nullptr;
            int unitsBefore = 0;
            for (const auto& [units, us] : byUnits) {
                std::printf("%s, %d units: %.1f us", name.c_str(), units, us);
                if (before && *before > 0)
                    std::printf(", x%.2f units -> x%.2f time", double(units) / unitsBefore, us / *before);
                std::printf("\n");
                before = &us;
                unitsBefore = units;
            }
        }
    }

private:
    std::map<std::string, std::map<int, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
