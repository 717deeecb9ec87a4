#pragma once
// Frame time. deltaTime = min(real delta, 1/3 s) x timeScale; unscaled and real
// time are kept too. Set by the engine at step 2 of each frame.
#include <cstdint>

namespace engine {

struct TimeState {
    double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, realtime = 0;
    double timeScale = 1;
    std::int64_t frame = 0;
};

class Time {
public:
    static float deltaTime() { return float(s_.delta); }
    static float unscaledDeltaTime() { return float(s_.unscaledDelta); }
    static double time() { return s_.time; }
    static double unscaledTime() { return s_.unscaledTime; }
    static double realtimeSinceStartup() { return s_.realtime; }
    static float timeScale() { return float(s_.timeScale); }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static std::int64_t frameCount() { return s_.frame; }

    static constexpr double kMaxDelta = 1.0 / 3.0;

private:
    friend class Engine;
    using State = TimeState;
    static inline State s_{};
};

}  // namespace engine
