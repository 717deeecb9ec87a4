// Generates the game's art and sound into the build's assets folder.
// Usage: baker SOURCE_ASSETS_DIR OUTPUT_ASSETS_DIR [step ...]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/baker/BakeStep.h"

namespace baker {
namespace {
struct Step {
    std::string name;
    BakeFunction fn;
};
// Held inside a function so the list is built on first use, which lets RegisterStep run from
// static initialisers in any order.
std::vector<Step>& Steps() {
    static std::vector<Step> steps;
    return steps;
}
}  // namespace

bool RegisterStep(const char* name, BakeFunction fn) {
    Steps().push_back({name, std::move(fn)});
    return true;
}
}  // namespace baker

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE_ASSETS_DIR OUTPUT_ASSETS_DIR [step ...]\n", argv[0]);
        return 2;
    }
    baker::BakeContext ctx{argv[1], argv[2]};
    std::vector<std::string> only(argv + 3, argv + argc);
    int failed = 0;
    for (auto& step : baker::Steps()) {
        // Names given on the command line only filter; steps still run in registration order. With
        // no names, all of them run.
        if (!only.empty() && std::find(only.begin(), only.end(), step.name) == only.end()) continue;
        // A failure is counted but does not stop later steps; it surfaces in the exit code.
        if (!step.fn(ctx)) {
            std::fprintf(stderr, "baker: step \"%s\" failed\n", step.name.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
