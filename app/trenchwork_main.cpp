// The game executable: parses the flags and runs the game.
#include <cstdio>
#include <string>

#include "engine/core/LaunchOptions.h"
#include "game/GameRunner.h"

// Turns the command line into options and an exit status: 2 with the help on stderr when parsing
// fails, 0 after printing requested help, otherwise whatever RunTrenchwork returns.
int main(int argc, char** argv) {
    engine::LaunchOptions options;
    std::string error;
    if (!engine::ParseLaunchOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "trenchwork: %s\n%s", error.c_str(), engine::LaunchHelp());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::LaunchHelp(), stdout);
        return 0;
    }
    return RunTrenchwork(options);
}
