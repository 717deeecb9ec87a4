#pragma once
// Developer console: a panel of recent log lines drawn with Dear ImGui over
// the game. While disabled it registers no log listener, keeps nothing and
// draws nothing. Lines may arrive from any thread; drawing and events belong
// to the main thread. The window shell forwards SDL events to ProcessEvent,
// calls Draw after the game's frame, and Shutdown before it destroys its
// renderer.
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
struct ImGuiContext;

namespace engine::debug {

struct ConsoleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ConsoleLine {
    std::string text;
    std::string context;  // stack or context; shown when the line is expanded
    LogKind kind = LogKind::Info;
    std::chrono::system_clock::time_point time;
};

class DevConsole {
public:
    DevConsole();
    ~DevConsole();
    DevConsole(const DevConsole&) = delete;
    DevConsole& operator=(const DevConsole&) = delete;

    // Starts listening to the log (lines logged before are not seen).
    void Enable();
    // Stops listening and drawing; the lines kept so far stay until Clear().
    void Disable();
    bool IsEnabled() const { return listenerToken_ != 0; }

    // Shown or hidden while enabled (a toggle key flips it); shown by default.
    void SetShown(bool shown) { shown_ = shown; }
    bool IsShown() const { return shown_; }
    // Key that flips IsShown() when it goes down (0: none). The default is F8.
    void SetToggleKey(int sdlKeycode) { toggleKey_ = sdlKeycode; }

    // At most this many lines are kept; the oldest go first.
    void SetCapacity(std::size_t lines);
    std::size_t Capacity() const;
    // Lines of a kind can be left out (they are not kept at all).
    void SetCollect(LogKind kind, bool collect);
    void SetColor(LogKind kind, ConsoleColor color);
    void SetShowTimestamps(bool show) { showTimestamps_ = show; }
    void SetHeight(float pixels) { height_ = pixels; }

    std::vector<ConsoleLine> Lines() const;
    void Clear();
    // Every line as "[KIND] text", its context when any, and an empty line.
    std::string ExportText() const;

    // Feeds an SDL event to the console; true when the console took it (the
    // game should then ignore it). False while disabled or hidden.
    bool ProcessEvent(const SDL_Event& event);
    // Draws the panel over what has been rendered this frame (before present).
    // Does nothing while disabled or hidden.
    void Draw(SDL_Window* window, SDL_Renderer* renderer);
    // Releases the drawing state; Draw sets it up again when next needed.
    void Shutdown();
    bool HasDrawingState() const { return context_ != nullptr; }

private:
    void _Collect(const LogMessage& message);
    bool _SetUp(SDL_Window* window, SDL_Renderer* renderer);
    ConsoleColor _ColorOf(LogKind kind) const;

    mutable std::mutex mutex_;
    std::deque<ConsoleLine> lines_;
    std::size_t capacity_ = 1000;
    bool collect_[3] = {true, true, true};
    int listenerToken_ = 0;

    ConsoleColor colors_[3];
    bool shown_ = true;
    int toggleKey_;
    bool showTimestamps_ = true;
    float height_ = 300.0f;
    int expanded_ = -1;
    bool scrollToBottom_ = false;

    ImGuiContext* context_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    void* fontTexture_ = nullptr;  // SDL_Texture
};

}  // namespace engine::debug
