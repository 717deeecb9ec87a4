#include "engine/core/Application.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetworkSystem.h"

namespace engine {
namespace {
Application* g_app = nullptr;

std::map<std::string, Application::ScriptAction>& Actions() {
    static std::map<std::string, Application::ScriptAction> actions;
    return actions;
}

// The wall clock of a run started with --clock: it follows the game's frames.
class FrameClock final : public Clock {
public:
    explicit FrameClock(TimePoint start) : now_(start) {}
    TimePoint UtcNow() const override { return now_; }
    std::chrono::seconds LocalOffset(TimePoint) const override { return std::chrono::seconds(0); }
    void Advance(double seconds) {
        now_ += std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
    }

private:
    TimePoint now_;
};
}  // namespace

Application::Application(LaunchOptions options) : options_(std::move(options)) {
    g_app = this;
    if (options_.seed) Random::SeedAll(*options_.seed);
    if (!options_.clock.empty()) {
        if (auto t = Clock::ParseIso8601(options_.clock)) Clock::Set(std::make_shared<FrameClock>(*t));
        else Log::Error("--clock: \"" + options_.clock + "\" is not an ISO 8601 date-time; using the system clock");
    }
    http_ = std::make_unique<net::HttpClient>();
    engine_ = std::make_unique<Engine>();
    engine_->AddSystem(std::make_unique<net::NetworkSystem>(*http_));
    screenshots_ = options_.screenshots;
    if (!options_.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
        } else {
            window_ = SDL_CreateWindow("Trenchwork", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!window_) Log::Error(std::string("Could not open the window: ") + SDL_GetError());
        }
    }
    engine_->SetRenderEnabled(!options_.headless);
}

Application::~Application() {
    engine_.reset();  // scene teardown may still use systems that need the window
    http_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (!options_.clock.empty()) Clock::Set(nullptr);
    if (g_app == this) g_app = nullptr;
}

Application* Application::Current() { return g_app; }

void Application::RegisterScriptAction(const std::string& name, ScriptAction action) {
    Actions()[name] = std::move(action);
}

void Application::AddSummaryWriter(SummaryWriter writer) { summaryWriters_.push_back(std::move(writer)); }

void Application::RequestScreenshot(const std::string& path) { screenshotsNext_.push_back(path); }

void Application::Quit(int exitCode) {
    quit_ = true;
    if (exitCode != 0) exitCode_ = exitCode;
}

bool Application::LoadScript(std::string& error) {
    if (options_.scriptPath.empty()) return true;
    std::ifstream in(options_.scriptPath);
    if (!in) {
        error = "cannot read the script \"" + options_.scriptPath + "\"";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto json = std::make_shared<Json>(Json::parse(line, nullptr, false));
        if (json->is_discarded() || !json->is_object() || !json->contains("t") || !(*json)["t"].is_number() ||
            !json->contains("do") || !(*json)["do"].is_string()) {
            error = options_.scriptPath + ":" + std::to_string(number) +
                    ": a line must be a JSON object with a number \"t\" and a text \"do\"";
            return false;
        }
        const std::string action = (*json)["do"].get<std::string>();
        if (action != "quit" && action != "screenshot" && !Actions().count(action)) {
            error = options_.scriptPath + ":" + std::to_string(number) + ": unknown action \"" + action + "\"";
            return false;
        }
        script_.push_back({(*json)["t"].get<double>(), number, json});
    }
    return true;
}

bool Application::RunScriptLines(std::string& error) {
    while (nextLine_ < script_.size() && script_[nextLine_].t <= Time::time() + 1e-9) {
        const ScriptLine& line = script_[nextLine_++];
        const Json& j = *line.json;
        const std::string action = j["do"].get<std::string>();
        const std::string where = options_.scriptPath + ":" + std::to_string(line.lineNumber) + ": ";
        if (action == "quit") {
            Quit();
            return true;
        }
        if (action == "screenshot") {
            if (!j.contains("path") || !j["path"].is_string()) {
                error = where + "screenshot needs a \"path\"";
                return false;
            }
            RequestScreenshot(j["path"].get<std::string>());
            continue;
        }
        std::string actionError;
        if (!Actions()[action](j, actionError)) {
            error = where + action + ": " + actionError;
            return false;
        }
    }
    return true;
}

int Application::Run() {
    std::string error;
    if (!LoadScript(error)) {
        Log::Error(error);
        return 2;
    }
    resized.Invoke(width_, height_);
    const auto wallStart = std::chrono::steady_clock::now();
    auto last = wallStart;
    while (!quit_ && !engine_->quitRequested()) {
        if (options_.frames >= 0 && Time::frameCount() >= options_.frames) break;
        if (window_) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) quit_ = true;
                if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    width_ = ev.window.data1;
                    height_ = ev.window.data2;
                    resized.Invoke(width_, height_);
                }
                sdlEvent.Invoke(ev);
            }
            if (quit_) break;
        }
        if (!RunScriptLines(error)) {
            Log::Error(error);
            exitCode_ = 2;
            break;
        }
        if (quit_) break;

        // Which captures this frame serves.
        const std::int64_t frame = Time::frameCount() + 1;
        std::vector<std::string> captures = std::move(screenshotsNext_);
        screenshotsNext_.clear();
        for (auto& [f, path] : screenshots_)
            if (f == frame) captures.push_back(path);
        if (options_.headless) engine_->SetRenderEnabled(!captures.empty());

        double delta = options_.dt;
        if (!options_.headless) {
            auto now = std::chrono::steady_clock::now();
            delta = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine_->Step(delta);
        if (auto* fc = dynamic_cast<FrameClock*>(&Clock::Current())) fc->Advance(Time::unscaledDeltaTime());

        for (auto& path : captures) {
            if (!capture_) Log::Error("Screenshot \"" + path + "\": no renderer is running");
            else if (!capture_(path)) Log::Error("Screenshot \"" + path + "\" could not be written");
        }

        if (!options_.headless && targetFps_ > 0) {
            const double frameBudget = 1.0 / targetFps_;
            const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
            if (spent < frameBudget) SDL_Delay(Uint32((frameBudget - spent) * 1000));
        }
    }
    wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!options_.summaryPath.empty()) {
        std::ofstream out(options_.summaryPath, std::ios::trunc);
        out << BuildSummary().dump(2) << "\n";
        if (!out.good()) {
            Log::Error("Could not write the summary \"" + options_.summaryPath + "\"");
            if (exitCode_ == 0) exitCode_ = 1;
        }
    }
    return exitCode_;
}

Application::Json Application::BuildSummary() const {
    Json s = Json::object();
    s["frames"] = Time::frameCount();
    s["game_seconds"] = Time::time();
    s["wall_seconds"] = wallSeconds_;
    s["scene"] = engine_->scenes().activeScene().name();
    s["errors"] = Log::Count(LogKind::Error);
    s["battles"] = Json::array();
    s["state_hash"] = "0";
    for (auto& w : summaryWriters_) w(s);
    return s;
}

}  // namespace engine
