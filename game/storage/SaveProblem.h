#pragma once
// Why the player's progress cannot be kept this run: the stored settings could
// not be opened, are held by another game, or refused a write. The first
// reason is kept; the player is told once (a window), and the run's summary
// and exit code report it.
#include <string>

namespace engine {
class Settings;
}

class SaveProblem {
public:
    // Listens to the settings' failed writes and reports a store that did not open.
    static void Watch(engine::Settings& settings);
    static void Report(const std::string& reason);
    static bool Any();
    static const std::string& Reason();
    // The player's text: what happened and why.
    static std::string Message();
    // True once per problem: the caller shows it.
    static bool TakeUntold();
    static void Reset();
};
