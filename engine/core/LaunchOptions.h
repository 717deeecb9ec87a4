#pragma once
// Command-line flags of the game executable (see --help).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    std::int64_t frames = -1;  // -1: run until quit
    std::optional<std::uint64_t> seed;
    std::string settingsPath;  // empty: the default file
    std::string environment;   // "production", "development" or empty (build default)
    std::string clock;         // ISO 8601 start of the wall clock, or empty
    std::string scriptPath;
    std::vector<std::pair<std::int64_t, std::string>> screenshots;  // frame, path
    std::string summaryPath;
    std::string scene;  // start in this scene instead of the game's first
    double dt = 1.0 / 60.0;
    int width = 1280, height = 720;  // the window, or the headless screen
    bool help = false;
};

// Parses argv; on a bad flag returns false with a message naming it.
bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
const char* LaunchHelp();

}  // namespace engine
