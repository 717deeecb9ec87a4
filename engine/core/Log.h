#pragma once
// The engine log: Info, Warning and Error lines printed to standard error and
// sent to every listener of the message notification. Safe from any thread.
// Debug lines (details a player need not see) are printed only when the
// environment variable TRENCHWORK_LOG is "debug"; they reach no listener.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogKind { Info, Warning, Error };

struct LogMessage {
    std::string text;
    std::string context;  // stack or context, may be empty
    LogKind kind;
};

class Log {
public:
    using Listener = std::function<void(const LogMessage&)>;

    static void Debug(std::string_view text);
    static bool DebugEnabled();
    static void Info(std::string_view text, std::string_view context = {});
    static void Warning(std::string_view text, std::string_view context = {});
    static void Error(std::string_view text, std::string_view context = {});
    static void Write(LogKind kind, std::string_view text, std::string_view context = {});

    // Message notification. Listeners run on the thread that logged, under the
    // log's lock: keep them short and do not log from inside one.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);

    // Lines of each kind since start (or since ResetCounts).
    static std::uint64_t Count(LogKind kind);
    static void ResetCounts();

    // Standard error output can be silenced (tests that provoke errors).
    static void SetEcho(bool echo);
};

}  // namespace engine
