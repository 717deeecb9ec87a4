// A long --script through the headless runner: the time to check and play it
// and how much the process's peak memory grows. The script is read as a
// stream, so 50 MB of lines should cost about one line's memory, not the file's.
#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void LongScript(benchmark::State& state) {
    const std::size_t megabytes = std::size_t(state.range(0));
    const std::string path = "bench_long_script.jsonl";
    {
        // Lines that all come due in the run (every frame plays a few hundred).
        std::ofstream out(path);
        const std::string line = "{\"t\": 0.1, \"do\": \"noop\", \"x\": 640, \"y\": 360}\n";
        for (std::size_t written = 0; written < megabytes << 20; written += line.size()) out << line;
    }
    engine::Application::RegisterScriptAction("noop",
                                              [](const engine::Application::Json&, std::string&) { return true; });
    engine::Log::SetEcho(false);
    const long before = PeakKilobytes();
    for (auto _ : state) {
        engine::LaunchOptions options;
        options.headless = true;
        options.frames = 60;
        options.scriptPath = path;
        engine::Application app(options);
        benchmark::DoNotOptimize(app.Run());
    }
    // Peak memory only grows, so the first iteration tells: there is one.
    state.counters["peak_growth_MB"] = double(PeakKilobytes() - before) / 1024.0;
    engine::Log::SetEcho(true);
    std::remove(path.c_str());
}
BENCHMARK(LongScript)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
