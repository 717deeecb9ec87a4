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
    std::string after;
};
// Held inside a function so the list is built on first use, which lets RegisterStep run from
// static initialisers in any order.
std::vector<Step>& Steps() {
    static std::vector<Step> steps;
    return steps;
}
}  // namespace

bool RegisterStep(const char* name, BakeFunction fn, const char* after) {
    Steps().push_back({name, std::move(fn), after ? after : ""});
    return true;
}

namespace {
// The steps to run in an order where each comes after the step it names.
std::vector<Step*> RunOrder(const std::vector<std::string>& only) {
    std::vector<Step*> todo, order;
    for (auto& step : Steps())
        if (only.empty() || std::find(only.begin(), only.end(), step.name) != only.end()) todo.push_back(&step);
    auto waiting = [&](const Step* s) {
        return !s->after.empty() &&
               std::any_of(todo.begin(), todo.end(), [&](const Step* t) { return t->name == s->after; });
    };
    while (!todo.empty()) {
        auto next = std::find_if(todo.begin(), todo.end(), [&](const Step* s) { return !waiting(s); });
        if (next == todo.end()) next = todo.begin();  // a loop of steps: run them as registered
        order.push_back(*next);
        todo.erase(next);
    }
    return order;
}
}  // namespace
}  // namespace baker

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE_ASSETS_DIR OUTPUT_ASSETS_DIR [step ...]\n", argv[0]);
        return 2;
    }
    baker::BakeContext ctx{argv[1], argv[2]};
    std::vector<std::string> only(argv + 3, argv + argc);
    int failed = 0;
    for (baker::Step* step : baker::RunOrder(only)) {
        if (!step->fn(ctx)) {
            std::fprintf(stderr, "baker: step \"%s\" failed\n", step->name.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
