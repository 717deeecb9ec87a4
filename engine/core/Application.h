#pragma once
// The application shell: opens the window (or runs headless with a fixed step),
// runs the frame loop, plays the --script lines, captures --screenshot frames
// and writes the --summary on exit. Other systems plug in through its hooks.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/LaunchOptions.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
namespace net {
class HttpClient;
}

class Application {
public:
    using Json = nlohmann::ordered_json;
    // A script action handler: false with an error message stops the run.
    using ScriptAction = std::function<bool(const Json& line, std::string& error)>;
    using SummaryWriter = std::function<void(Json& summary)>;
    using FrameCapture = std::function<bool(const std::string& pngPath)>;

    explicit Application(LaunchOptions options);
    ~Application();

    static Application* Current();

    const LaunchOptions& options() const { return options_; }
    Engine& engine() { return *engine_; }
    // The process's HTTP client; its completions arrive at the frame's network stage.
    net::HttpClient& http() { return *http_; }
    bool headless() const { return options_.headless; }
    SDL_Window* window() const { return window_; }
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    void SetTargetFrameRate(int fps) { targetFps_ = fps; }
    int targetFrameRate() const { return targetFps_; }

    // Every SDL event polled in window mode (before the frame that handles it).
    Event<const SDL_Event&> sdlEvent;
    // The window size changed (also fired once at start-up).
    Event<int, int> resized;

    static void RegisterScriptAction(const std::string& name, ScriptAction action);
    // Reads the integer `key` of a script line, refusing a missing value, a
    // fraction, and numbers outside [min, max] (so 2^32 + 2 is not read as 2).
    static bool ScriptInteger(const Json& line, const char* key, std::int64_t min, std::int64_t max, std::int64_t& out,
                              std::string& error);
    void AddSummaryWriter(SummaryWriter writer);
    // Set by the renderer: writes the frame just drawn as PNG.
    void SetFrameCapture(FrameCapture capture) { capture_ = std::move(capture); }
    // Captures the next frame that is drawn.
    void RequestScreenshot(const std::string& path);

    // Runs until quit or --frames; returns the process exit code.
    int Run();
    void Quit(int exitCode = 0);

    Json BuildSummary() const;

    // Script lines are timed on the script clock: the game's time while it runs,
    // and real time while the game is paused (time scale 0), so that lines after
    // a pause still come due. It is the engine's unscaled time.
    static double ScriptClock();

    // A script line may hold at most this many characters.
    static constexpr std::size_t kMaxScriptLineLength = 64 * 1024;
    // A headless run whose game time has stood still this long (on the script
    // clock) ends with an error instead of running on for ever.
    static constexpr double kMaxStandstillSeconds = 300;

private:
    struct ScriptLine {
        double t = 0;
        int lineNumber = 0;
        std::unique_ptr<Json> json;
    };
    // The latest script time this run's clock shows before a frame: (frames - 1)
    // steps with --frames, else where a step no longer advances the clock.
    double ScriptReach() const;
    static std::string Seconds(double seconds);
    bool LoadScript(std::string& error);
    // Reads the script's next non-blank line into `line`; false at the end or on
    // an error (then `error` is set).
    bool ReadScriptLine(ScriptLine& line, std::string& error);
    bool RunScriptLines(std::string& error);
    void WarnOfMissedScreenshots();

    LaunchOptions options_;
    std::unique_ptr<net::HttpClient> http_;  // outlives the engine and its network system
    std::unique_ptr<Engine> engine_;
    SDL_Window* window_ = nullptr;
    int width_ = 1280, height_ = 720;
    int targetFps_ = 60;
    int exitCode_ = 0;
    bool quit_ = false;
    double wallSeconds_ = 0;
    // The script is read as a stream: only the next line is held.
    std::ifstream script_;
    int scriptLineNumber_ = 0;
    std::optional<ScriptLine> nextLine_;
    // Warning and error lines logged during the run, for the summary.
    static constexpr std::size_t kSummaryMessages = 50;
    mutable std::mutex messagesMutex_;
    std::vector<std::pair<std::string, std::string>> messages_;  // kind, text
    int logToken_ = 0;
    std::vector<std::pair<std::int64_t, std::string>> screenshots_;
    std::vector<std::string> screenshotsNext_;
    std::vector<SummaryWriter> summaryWriters_;
    FrameCapture capture_;
};

}  // namespace engine
