/*
 * Keeps the latest log messages in a bounded queue and shows them in an ImGui window over the
 * game. A log listener adds messages under mutex_, and drawing works from a copy. ProcessEvent
 * toggles the window and passes events to ImGui; Draw builds the ImGui context on first use, then
 * lays out and renders a frame. The console has a context of its own, made current just for the
 * length of a call. Disabling stops collection but keeps the lines.
 */
#include "engine/debug/DevConsole.h"

#include <cstdio>
#include <ctime>

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/debug/ImGuiSdlDraw.h"

namespace engine::debug {
namespace {

// The result indexes colors_ and collect_, so a new kind needs a slot in both.
int Index(LogKind kind) { return static_cast<int>(kind); }

const char* Tag(LogKind kind) {
    switch (kind) {
        case LogKind::Info: return "[INFO] ";
        case LogKind::Warning: return "[WARNING] ";
        case LogKind::Error: return "[ERROR] ";
    }
    return "[?] ";
}

// "[9:5:7] ": local time, no leading zeros.
std::string Timestamp(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    char text[48];
    std::snprintf(text, sizeof text, "[%d:%d:%d] ", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Makes a context current for a scope and puts the previous one back.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }

private:
    ImGuiContext* previous_;
};

}  // namespace

DevConsole::DevConsole() : toggleKey_(SDLK_F8) {
    colors_[Index(LogKind::Info)] = {1, 1, 1, 1};
    colors_[Index(LogKind::Warning)] = {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    colors_[Index(LogKind::Error)] = {1, 0, 0, 1};
}

// Collection stops first, so no listener call can reach a console that is being torn down.
DevConsole::~DevConsole() {
    Disable();
    Shutdown();
}

void DevConsole::Enable() {
    if (listenerToken_ != 0) return;
    // The listener runs under the log's lock; it only takes our own lock.
    listenerToken_ = Log::AddListener([this](const LogMessage& m) { _Collect(m); });
}

void DevConsole::Disable() {
    if (listenerToken_ == 0) return;
    // After this returns no listener call is running (they run under the log's lock).
    Log::RemoveListener(listenerToken_);
    listenerToken_ = 0;
}

// A capacity of 0 drops all lines and turns collection off, since _Collect returns early for it.
void DevConsole::SetCapacity(std::size_t lines) {
    std::lock_guard lock(mutex_);
    capacity_ = lines;
    while (lines_.size() > capacity_) lines_.pop_front();
}

std::size_t DevConsole::Capacity() const {
    std::lock_guard lock(mutex_);
    return capacity_;
}

void DevConsole::SetCollect(LogKind kind, bool collect) {
    std::lock_guard lock(mutex_);
    collect_[Index(kind)] = collect;
}

void DevConsole::SetColor(LogKind kind, ConsoleColor color) { colors_[Index(kind)] = color; }

// Magenta marks a kind outside the three known ones.
ConsoleColor DevConsole::_ColorOf(LogKind kind) const {
    int i = Index(kind);
    return i >= 0 && i < 3 ? colors_[i] : ConsoleColor{1, 0, 1, 1};
}

// Runs inside the log's lock and then takes mutex_. Code that logs while holding mutex_ would take
// the two in the opposite order and could deadlock.
void DevConsole::_Collect(const LogMessage& message) {
    auto now = std::chrono::system_clock::now();
    std::lock_guard lock(mutex_);
    if (!collect_[Index(message.kind)] || capacity_ == 0) return;
    // One removal is enough, as SetCapacity has already trimmed the queue to its limit.
    if (lines_.size() >= capacity_) lines_.pop_front();
    lines_.push_back({message.text, message.context, message.kind, now});
    scrollToBottom_ = true;
}

std::vector<ConsoleLine> DevConsole::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

void DevConsole::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    expanded_ = -1;
}

// Works on the copy from Lines, so mutex_ is free while the text is built. An Info line "ready"
// without context gives "[INFO] ready" and an empty line.
std::string DevConsole::ExportText() const {
    std::string out;
    for (const auto& line : Lines()) {
        out += Tag(line.kind) + line.text + "\n";
        if (!line.context.empty()) out += line.context + "\n";
        out += "\n";
    }
    return out;
}

// True means the console claims the event. Before the first Draw there is no context, so just the
// toggle key is handled.
bool DevConsole::ProcessEvent(const SDL_Event& event) {
    if (!IsEnabled()) return false;
    // Repeats are skipped so that a held key does not flicker the window; a toggle key of 0 turns
    // the shortcut off.
    if (toggleKey_ != 0 && event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == toggleKey_) {
        shown_ = !shown_;
        return true;
    }
    if (!shown_ || !context_) return false;
    ContextScope scope(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

// Members are set last, once everything has succeeded, so a failure leaves nothing half built and
// the next Draw tries again. A changed window or renderer rebuilds it all, as the font texture
// belongs to one renderer.
bool DevConsole::_SetUp(SDL_Window* window, SDL_Renderer* renderer) {
    if (context_ && (window != window_ || renderer != renderer_)) Shutdown();
    if (context_) return true;
    ImGuiContext* context = ImGui::CreateContext();
    ContextScope scope(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window)) {
        ImGui::DestroyContext(context);
        return false;
    }
    SDL_Texture* font = CreateImGuiFontTexture(renderer);
    if (!font) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
        return false;
    }
    context_ = context;
    window_ = window;
    renderer_ = renderer;
    fontTexture_ = font;
    return true;
}

// Must run while the renderer is alive, because SDL frees a renderer's textures with it. A
// repeated call returns at once, as context_ is null by then.
void DevConsole::Shutdown() {
    if (!context_) return;
    {
        ContextScope scope(context_);
        ImGui_ImplSDL2_Shutdown();
        SDL_DestroyTexture(static_cast<SDL_Texture*>(fontTexture_));
        ImGui::GetIO().Fonts->SetTexID(nullptr);
    }
    ImGuiContext* context = context_;
    context_ = nullptr;
    // The scope above may have put this same context back as the current one, so it is cleared
    // before the context is destroyed.
    if (ImGui::GetCurrentContext() == context) ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(context);
    fontTexture_ = nullptr;
    window_ = nullptr;
    renderer_ = nullptr;
}

void DevConsole::Draw(SDL_Window* window, SDL_Renderer* renderer) {
    if (!IsEnabled() || !shown_ || !window || !renderer) return;
    if (!_SetUp(window, renderer)) return;
    ContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();

    ImGui_ImplSDL2_NewFrame();
    // The platform layer guesses the pixel scale from a GL drawable; ask the renderer.
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    // A window 800 wide with an output of 1600 pixels gets a scale of 2, while the layout stays in
    // window units.
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) == 0 && winW > 0 && winH > 0) {
        io.DisplaySize = ImVec2(float(winW), float(winH));
        io.DisplayFramebufferScale = ImVec2(float(outW) / float(winW), float(outH) / float(winH));
    }
    // Leaves before NewFrame, so no ImGui frame is left open.
    if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) return;
    ImGui::NewFrame();

    std::vector<ConsoleLine> lines;
    bool scroll = false;
    {
        // The lock covers the copy alone: Clear and ExportText take it themselves below, and
        // logging does not wait for the drawing.
        std::lock_guard lock(mutex_);
        lines.assign(lines_.begin(), lines_.end());
        scroll = scrollToBottom_;
        scrollToBottom_ = false;
    }
    if (expanded_ >= int(lines.size())) expanded_ = -1;

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, std::min(height_, io.DisplaySize.y)));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Console", nullptr, flags)) {
        if (ImGui::Button("Clear")) {
            Clear();
            // The copy is emptied too, or the old lines would show for one more frame.
            lines.clear();
        }
        ImGui::SameLine();
        if (ImGui::Button("Copy all")) SDL_SetClipboardText(ExportText().c_str());
        ImGui::SameLine();
        ImGui::TextDisabled("%d lines", int(lines.size()));
        ImGui::Separator();
        ImGui::BeginChild("lines");
        // Read before the lines are added: the maximum still comes from the last frame's content,
        // so lines new in this frame do not make the view look scrolled up.
        const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
        for (int i = 0; i < int(lines.size()); ++i) {
            const ConsoleLine& line = lines[i];
            ConsoleColor c = _ColorOf(line.kind);
            ImGui::PushID(i);
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
            std::string label = showTimestamps_ ? Timestamp(line.time) + line.text : line.text;
            // Unformatted, so a percent sign in a message is not taken as a format.
            ImGui::TextUnformatted(label.c_str(), label.c_str() + label.size());
            if (ImGui::IsItemClicked()) expanded_ = expanded_ == i ? -1 : i;
            if (expanded_ == i && !line.context.empty()) {
                ImGui::Indent();
                ImGui::PushTextWrapPos(0.0f);
                ImGui::TextUnformatted(line.context.c_str(), line.context.c_str() + line.context.size());
                ImGui::PopTextWrapPos();
                ImGui::Unindent();
            }
            ImGui::PopStyleColor();
            ImGui::PopID();
        }
        // Follow new lines unless the reader has scrolled up.
        if (scroll && atBottom) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
    }
    // ImGui needs End even when Begin returns false.
    ImGui::End();
    ImGui::Render();
    RenderImGuiDrawData(renderer, ImGui::GetDrawData());
}

}  // namespace engine::debug
