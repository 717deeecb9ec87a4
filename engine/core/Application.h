#pragma once
// The application shell: opens the window (or runs headless with a fixed step),
// runs the frame loop, plays the --script lines, captures --screenshot frames
// and writes the --summary on exit. Other systems plug in through its hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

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
    void AddSummaryWriter(SummaryWriter writer);
    // Set by the renderer: writes the frame just drawn as PNG.
    void SetFrameCapture(FrameCapture capture) { capture_ = std::move(capture); }
    // Captures the next frame that is drawn.
    void RequestScreenshot(const std::string& path);

    // Runs until quit or --frames; returns the process exit code.
    int Run();
    void Quit(int exitCode = 0);

    Json BuildSummary() const;

private:
    bool LoadScript(std::string& error);
    bool RunScriptLines(std::string& error);

    LaunchOptions options_;
    std::unique_ptr<net::HttpClient> http_;  // outlives the engine and its network system
    std::unique_ptr<Engine> engine_;
    SDL_Window* window_ = nullptr;
    int width_ = 1280, height_ = 720;
    int targetFps_ = 60;
    int exitCode_ = 0;
    bool quit_ = false;
    double wallSeconds_ = 0;
    struct ScriptLine {
        double t;
        int lineNumber;
        std::shared_ptr<Json> json;
    };
    std::vector<ScriptLine> script_;
    size_t nextLine_ = 0;
    std::vector<std::pair<std::int64_t, std::string>> screenshots_;
    std::vector<std::string> screenshotsNext_;
    std::vector<SummaryWriter> summaryWriters_;
    FrameCapture capture_;
};

}  // namespace engine
