/*
 * Sends each line through Write, which counts it, prints it and hands it to the listeners, all on
 * one shared LogState. The mutex guards the listener list and keeps printing and notification in
 * one order, while the counters and the echo switch are atomics used without it. Debug lines skip
 * the counting and the listeners.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextToken = 1;
    // Indexed by the value of LogKind, so a new kind needs a larger array and a case in Prefix.
    std::atomic<std::uint64_t> counts[3] = {0, 0, 0};
    std::atomic<bool> echo{true};
};

LogState& State() {
    // Built on first use, so logging works even from another static's constructor.
    static LogState state;
    return state;
}

const char* Prefix(LogKind kind) {
    switch (kind) {
        case LogKind::Info: return "info";
        case LogKind::Warning: return "warning";
        case LogKind::Error: return "error";
    }
    return "?";
}

}  // namespace

bool Log::DebugEnabled() {
    // The environment is read once; later changes to the variable have no effect.
    static const bool enabled = [] {
        const char* v = std::getenv("TRENCHWORK_LOG");
        return v && std::strcmp(v, "debug") == 0;
    }();
    return enabled;
}

void Log::Debug(std::string_view text) {
    if (!DebugEnabled()) return;
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "[debug] %.*s\n", int(text.size()), text.data());
}

void Log::Info(std::string_view text, std::string_view context) { Write(LogKind::Info, text, context); }
void Log::Warning(std::string_view text, std::string_view context) { Write(LogKind::Warning, text, context); }
void Log::Error(std::string_view text, std::string_view context) { Write(LogKind::Error, text, context); }

void Log::Write(LogKind kind, std::string_view text, std::string_view context) {
    LogState& s = State();
    s.counts[static_cast<int>(kind)]++;
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        if (context.empty()) std::fprintf(stderr, "[%s] %.*s\n", Prefix(kind), int(text.size()), text.data());
        else
            std::fprintf(stderr, "[%s] %.*s (%.*s)\n", Prefix(kind), int(text.size()), text.data(), int(context.size()),
                         context.data());
    }
    if (s.listeners.empty()) return;
    LogMessage msg{std::string(text), std::string(context), kind};
    // The mutex is not recursive, so a listener must not add or remove listeners either. msg dies
    // after the loop: copy what must be kept.
    for (auto& [token, listener] : s.listeners) listener(msg);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(int token) {
    // Waits for a notification in progress, so once this returns the listener is no longer running
    // on another thread. An unknown token changes nothing.
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [token](auto& p) { return p.first == token; });
}

std::uint64_t Log::Count(LogKind kind) { return State().counts[static_cast<int>(kind)].load(); }

void Log::ResetCounts() {
    for (auto& c : State().counts) c = 0;
}

void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace engine
