#pragma once
// Named wall-clock stopwatches kept in the stored settings, so they run on
// while the game is closed. A stopwatch's key holds its start as UTC ticks
// (100 ns since the first moment of year 1) in decimal text.
#include <string>

namespace engine {
class Settings;
}

class MarkedTimer {
public:
    explicit MarkedTimer(engine::Settings& settings) : settings_(&settings) {}

    // Starts the stopwatch unless it holds a start already.
    void Register(const std::string& id);
    // Starts it again from now.
    void ResetTimer(const std::string& id);
    // Seconds since the start, to the millisecond; 0 for a stopwatch that was
    // never started, and 0 while the clock stands before the start (it was
    // moved back), so offers do not all expire at once.
    float GetElapsedTime(const std::string& id) const;

private:
    engine::Settings* settings_;
};
