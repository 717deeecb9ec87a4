/*
 * Drives a whole run: the constructor sets up seed, clock, HTTP client, engine and window, and Run
 * then repeats a loop until a quit or the frame limit. Each pass polls window events, runs the
 * script lines that are due, decides which screenshots the frame serves, steps the engine and then
 * writes those captures. The script is read twice, once to check every line before the first frame
 * and once to play it a line at a time. Headless runs use a fixed step and draw only frames that
 * are captured, while windowed runs measure real time and sleep to hold the target rate.
 */
#include "engine/core/Application.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetworkSystem.h"

namespace engine {
namespace {
Application* g_app = nullptr;

// A function-local static exists from its first use, so actions can be registered before an
// Application is constructed.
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
    // Stops at the end of the time point's range rather than wrapping.
    void Advance(double seconds) {
        const auto step = std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
        // Comparing with the maximum less the step avoids forming the sum that would overflow.
        now_ = now_ > TimePoint::max() - step ? TimePoint::max() : now_ + step;
    }

private:
    TimePoint now_;
};
}  // namespace

Application::Application(LaunchOptions options) : options_(std::move(options)) {
    g_app = this;
    width_ = options_.width;
    height_ = options_.height;
    if (options_.seed) Random::SeedAll(*options_.seed);
    if (!options_.clock.empty()) {
        std::string why;
        if (auto t = Clock::ParseIso8601(options_.clock, &why)) Clock::Set(std::make_shared<FrameClock>(*t));
        else Log::Error("--clock: " + why + "; using the system clock");
    }
    // Only the first kSummaryMessages warnings and errors are kept. The lock pairs with the one in
    // BuildSummary, which reads the same list.
    logToken_ = Log::AddListener([this](const LogMessage& m) {
        if (m.kind == LogKind::Info) return;
        std::lock_guard lock(messagesMutex_);
        if (messages_.size() < kSummaryMessages)
            messages_.emplace_back(m.kind == LogKind::Error ? "error" : "warning", m.text);
    });
    http_ = std::make_unique<net::HttpClient>();
    engine_ = std::make_unique<Engine>();
    // The network system is given a reference to the client, so the client is created first and,
    // in the destructor, released after the engine.
    engine_->AddSystem(std::make_unique<net::NetworkSystem>(*http_));
    screenshots_ = options_.screenshots;
    if (!options_.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            // A video failure does not end the run: the window stays null, and the loop skips
            // event polling.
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
    // The listener captures this object, so it is removed before any member goes away.
    Log::RemoveListener(logToken_);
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
    // A zero code never clears an earlier failure: Quit(2) followed by Quit() still exits with 2.
    // The loop notices the flag at its own checks, so the caller's frame is not cut short.
    if (exitCode != 0) exitCode_ = exitCode;
}

bool Application::ScriptInteger(const Json& line, const char* key, std::int64_t min, std::int64_t max,
                                std::int64_t& out, std::string& error) {
    const std::string range = "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    if (!line.contains(key) || !line[key].is_number_integer()) {
        error = std::string("needs \"") + key + "\", " + range;
        return false;
    }
    const Json& v = line[key];
    // Numbers above the signed range arrive as unsigned and are out of range anyway.
    const bool fits =
        !v.is_number_unsigned() || v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max());
    // A number that does not fit is not converted: 2^64 - 1 would come out as -1 and could pass a
    // range that includes it.
    const std::int64_t n = fits ? v.get<std::int64_t>() : 0;
    if (!fits || n < min || n > max) {
        error = std::string("\"") + key + "\" must be " + range + ", got " + v.dump();
        return false;
    }
    out = n;
    return true;
}

double Application::ScriptClock() { return Time::unscaledTime(); }

// With 101 frames and a headless step of 0.02 s, the last lines are looked at when the clock shows
// 2 s, so a line at 2.5 s can be refused before the run starts.
double Application::ScriptReach() const {
    // Lines run before each frame's step: the last frame sees the clock at (frames - 1) steps.
    // A windowed frame advances the clock by at most the engine's largest step.
    if (options_.frames >= 0) return double(options_.frames - 1) * (options_.headless ? options_.dt : Time::kMaxDelta);
    // Past this a step of dt no longer changes the clock (a double holds 52 bits of fraction).
    return std::ldexp(options_.dt, 52);
}

std::string Application::Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", seconds);
    return text;
}

// Having no script is a success: the stream stays closed and no next line is held. Otherwise the
// first pass only validates, and the second begins by holding the first line ready.
bool Application::LoadScript(std::string& error) {
    if (options_.scriptPath.empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(options_.scriptPath, ec)) {
        error = "the script \"" + options_.scriptPath + "\" is a folder, not a file";
        return false;
    }
    script_.open(options_.scriptPath, std::ios::binary);
    if (!script_) {
        error = "cannot read the script \"" + options_.scriptPath + "\"";
        return false;
    }
    // Every line is checked before the run starts; the run then reads them
    // again one at a time, so a long script costs no more memory than a line.
    ScriptLine line;
    while (ReadScriptLine(line, error)) {}
    // The reader returns false both at the end of the script and on an error; only the error text
    // tells them apart.
    if (!error.empty()) return false;
    script_.clear();
    script_.seekg(0);
    // Counting restarts with the rewind, so messages from the second pass name the right lines.
    scriptLineNumber_ = 0;
    if (ReadScriptLine(line, error)) nextLine_ = std::move(line);
    return error.empty();
}

// Serves both the checking pass and the run, so a line meets the same tests each time. Blank lines
// are skipped but still counted, which keeps reported line numbers equal to those in the file.
bool Application::ReadScriptLine(ScriptLine& out, std::string& error) {
    std::streambuf* in = script_.rdbuf();
    std::string text;
    while (script_.is_open()) {
        text.clear();
        // Characters are taken singly from the buffer so that the length limit acts while a line
        // is being read; a huge line without a break is refused before it fills memory.
        int c = in->sbumpc();
        if (c == std::char_traits<char>::eof()) return false;
        ++scriptLineNumber_;
        const std::string where = options_.scriptPath + ":" + std::to_string(scriptLineNumber_) + ": ";
        for (; c != std::char_traits<char>::eof() && c != '\n'; c = in->sbumpc()) {
            if (text.size() == kMaxScriptLineLength) {
                error = where + "a line may hold at most " + std::to_string(kMaxScriptLineLength) + " characters";
                return false;
            }
            text.push_back(char(c));
        }
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions switched off, bad JSON yields a discarded value, which the next test
        // turns into an error message.
        auto json = std::make_unique<Json>(Json::parse(text, nullptr, false));
        const Json& j = *json;
        if (j.is_discarded() || !j.is_object() || !j.contains("t") || !j["t"].is_number() || !j.contains("do") ||
            !j["do"].is_string()) {
            error = where + "a line must be a JSON object with a number \"t\" and a text \"do\"";
            return false;
        }
        const double t = j["t"].get<double>();
        if (!std::isfinite(t)) {
            error = where + "\"t\" must be a finite number of seconds";
            return false;
        }
        // A line that never comes due would hold back every line after it.
        if (const double reach = ScriptReach(); t > reach + 1e-9) {
            error = where + "\"t\" " + Seconds(t) + " never comes: " +
                    (options_.frames >= 0 ? "the run ends at " + Seconds(std::max(reach, 0.0)) + " s (--frames " +
                                                std::to_string(options_.frames) + ")"
                                          : "the run's clock stops advancing at " + Seconds(reach) + " s");
            return false;
        }
        const std::string action = j["do"].get<std::string>();
        // Actions must be registered before Run, because a name still unknown when the script is
        // checked stops the run. "quit" and "screenshot" are handled here and need no
        // registration.
        if (action != "quit" && action != "screenshot" && !Actions().count(action)) {
            error = where + "unknown action \"" + action.substr(0, 40) + "\"";
            return false;
        }
        if (action == "screenshot" &&
            (!j.contains("path") || !j["path"].is_string() || j["path"].get<std::string>().empty())) {
            error = where + "screenshot needs a \"path\"";
            return false;
        }
        out = ScriptLine{t, scriptLineNumber_, std::move(json)};
        return true;
    }
    return false;
}

bool Application::RunScriptLines(std::string& error) {
    // Lines run in file order, not sorted by time: a line at 3 s placed after one at 5 s waits
    // until 5 s. The small allowance covers rounding, since ten steps of 0.1 add up to just under
    // 1 and a line at 1 s would otherwise run a frame late.
    while (nextLine_ && nextLine_->t <= ScriptClock() + 1e-9) {
        ScriptLine line = std::move(*nextLine_);
        nextLine_.reset();
        ScriptLine next;
        // The following line is fetched before this one acts, so a read error stops the run before
        // the action happens.
        if (ReadScriptLine(next, error)) nextLine_ = std::move(next);
        if (!error.empty()) return false;
        const Json& j = *line.json;
        const std::string action = j["do"].get<std::string>();
        const std::string where = options_.scriptPath + ":" + std::to_string(line.lineNumber) + ": ";
        if (action == "quit") {
            Quit();
            // Lines after a quit are not run, even when they are due at the same time.
            return true;
        }
        if (action == "screenshot") {
            RequestScreenshot(j["path"].get<std::string>());  // checked when the script was read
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

void Application::WarnOfMissedScreenshots() {
    // A numbered screenshot counts as missed if its frame lies beyond the last one run; a
    // requested one counts as missed if it is still in the waiting list.
    const std::int64_t last = Time::frameCount();
    for (const auto& [frame, path] : screenshots_)
        if (frame > last)
            Log::Warning("Screenshot \"" + path + "\" of frame " + std::to_string(frame) +
                         " was not taken: the run ended at frame " + std::to_string(last));
    for (const auto& path : screenshotsNext_)
        Log::Warning("Screenshot \"" + path + "\" was not taken: the run ended at frame " + std::to_string(last));
}

// Exit code 2 means a script error or a headless standstill, and 1 a summary that could not be
// written; otherwise the code given to Quit is returned. A script that fails its check returns
// before the first frame, and no summary is written.
int Application::Run() {
    std::string error;
    if (!LoadScript(error)) {
        Log::Error(error);
        return 2;
    }
    resized.Invoke(width_, height_);
    const auto wallStart = std::chrono::steady_clock::now();
    auto last = wallStart;
    double standstill = 0;  // seconds of script clock with game time standing still
    bool toldUnbounded = false;
    while (!quit_ && !engine_->quitRequested()) {
        // Tested before the script lines, so with 3 frames the script is looked at before frames
        // 1, 2 and 3 and not again after the last.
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
            // Closing the window ends the run at once, unlike a script's quit, which lets a
            // pending screenshot have its frame.
            if (quit_) break;
        }
        if (!RunScriptLines(error)) {
            Log::Error(error);
            exitCode_ = 2;
            break;
        }
        // A quit waits for the frame that serves the screenshots asked for just before it.
        if (quit_ && screenshotsNext_.empty()) break;
        if (options_.headless && options_.frames < 0 && !nextLine_ && !toldUnbounded) {
            Log::Warning("The headless run has no --frames and no script line left: it goes on until it is stopped");
            toldUnbounded = true;
        }

        // Which captures this frame serves.
        const std::int64_t frame = Time::frameCount() + 1;
        std::vector<std::string> captures = std::move(screenshotsNext_);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly. Requests
        // made during the step below then collect here for the next frame.
        screenshotsNext_.clear();
        for (auto& [f, path] : screenshots_)
            if (f == frame) captures.push_back(path);
        // Set before the step, since the step is what draws; headless frames without a capture
        // skip that cost.
        if (options_.headless) engine_->SetRenderEnabled(!captures.empty());

        double delta = options_.dt;
        if (!options_.headless) {
            auto now = std::chrono::steady_clock::now();
            delta = std::chrono::duration<double>(now - last).count();
            // This mark is both the base of the next delta and the start of this frame's time
            // budget.
            last = now;
        }
        const double gameTimeBefore = Time::time();
        engine_->Step(delta);
        if (options_.headless) {
            // Any advance of game time resets the count. The limit is in script-clock seconds, not
            // real ones: at 0.02 s a step, 300 s is 15000 frames, which may pass quickly.
            standstill = Time::time() > gameTimeBefore ? 0 : standstill + Time::unscaledDeltaTime();
            if (standstill >= kMaxStandstillSeconds) {
                Log::Error("The headless run cannot go on: game time has stood still for " +
                           std::to_string(int(kMaxStandstillSeconds)) +
                           " s (the game is paused and nothing resumed it)");
                exitCode_ = 2;
                // Setting the flag instead of leaving the loop lets this frame's captures still be
                // written.
                quit_ = true;
            }
        }
        // The cast gives null for any other clock, which is then left alone. Unscaled time is
        // used, so the simulated wall clock keeps moving while the game is paused.
        if (auto* fc = dynamic_cast<FrameClock*>(&Clock::Current())) fc->Advance(Time::unscaledDeltaTime());

        // Captures follow the step because the hook writes the frame just drawn. A failed one is
        // logged as an error, but neither ends the run nor changes its exit code.
        for (auto& path : captures) {
            if (!capture_) Log::Error("Screenshot \"" + path + "\": no renderer is running");
            else if (!capture_(path)) Log::Error("Screenshot \"" + path + "\" could not be written");
        }

        if (!options_.headless && targetFps_ > 0) {
            const double frameBudget = 1.0 / targetFps_;
            const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
            // At 60 frames a second the budget is 16.67 ms; after 10 ms of work the 6.67 ms left
            // are cut to a 6 ms sleep. A target of 0 or less turns the limit off.
            if (spent < frameBudget) SDL_Delay(Uint32((frameBudget - spent) * 1000));
        }
    }
    wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    WarnOfMissedScreenshots();
    if (!options_.summaryPath.empty()) {
        std::ofstream out(options_.summaryPath, std::ios::trunc);
        // Log lines may carry bytes from files (a mission file, a script) that are no UTF-8: replaced.
        out << BuildSummary().dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        if (!out.good()) {
            Log::Error("Could not write the summary \"" + options_.summaryPath + "\"");
            // An earlier failure code is kept, since it says more about the run than the unwritten
            // summary.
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
    s["warnings"] = Log::Count(LogKind::Warning);
    {
        // The first warning and error lines, so a reader sees what the counts are about.
        std::lock_guard lock(messagesMutex_);
        Json messages = Json::array();
        for (const auto& [kind, text] : messages_) messages.push_back({{"kind", kind}, {"text", text}});
        s["messages"] = std::move(messages);
    }
    s["battles"] = Json::array();
    s["state_hash"] = "0";
    // Writers run last and in the order they were added, so they can replace the defaults set
    // above, and a later writer sees what earlier ones wrote.
    for (auto& w : summaryWriters_) w(s);
    return s;
}

}  // namespace engine
