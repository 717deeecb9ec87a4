#pragma once
// The development log console: lists the engine's log lines at the top of the
// screen, coloured by kind; a pressed line shows its context below it, and
// "Export Logs" copies every line to the clipboard. F8 shows and hides it
// (hidden at first, so it covers nothing until asked for).
//
// It collects only while the console is enabled (development runs), through
// the engine's developer console, which keeps the newest `kCapacity` lines in
// a ring buffer; warnings are left out. A production run keeps nothing.
// One console lives for the process: a second one removes its own object.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/debug/DevConsole.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class DebugListener : public engine::Component {
public:
    static DebugListener* instance;
    static constexpr std::size_t kCapacity = 500;
    static constexpr float kHeight = 300;  // pixels

    // Kinds of an entry, as the console names them.
    enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
    struct DebugMessage {
        std::string Condition;
        std::string StackTrace;
        LogType Type = LogType::Log;
    };

    bool m_EnableConsole = false;  // set in Awake: on only in a development run
    int m_ToggleKey;               // F8
    bool m_ShowTimestamps = true;
    bool m_DontDestroyOnLoad = true;
    bool m_CanExportLogs = true;
    engine::Color m_LogColor{1, 1, 1, 1};
    engine::Color m_WarningColor{1, 235 / 255.0f, 4 / 255.0f, 1};
    engine::Color m_ErrorColor{1, 0, 0, 1};
    engine::Color m_ExceptionColor{1, 0, 0, 1};
    engine::Color m_AssertColor{1, 0, 0, 1};
    int m_ExpandedEntry = -1;
    bool m_Show = false;  // F8 flips it; the panel shows while enabled and shown
    int m_Scroll = 0;     // lines scrolled back from the newest

    DebugListener();
    // A console object for the main scene (it stays over scene loads).
    static DebugListener* Create();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Turns collecting and drawing on or off (tests; Awake sets it from the build).
    void SetConsoleEnabled(bool enabled);
    bool IsCollecting() const { return console_.IsEnabled(); }

    // The kept entries, oldest first, with their shown text (timestamp, trimmed).
    std::vector<DebugMessage> m_Messages() const;
    // The text of every entry: a kind tag, the text, its stack and an empty line.
    std::string ExportLogs() const;
    void OnClickEntry(int index);
    static engine::Color ColorOf(const DebugListener& l, LogType type);
    engine::GameObject* Panel() const { return panel_.Get(); }

private:
    void _Rebuild();
    std::vector<engine::debug::ConsoleLine> _Lines() const { return console_.Lines(); }

    engine::debug::DevConsole console_;
    engine::Ref<engine::GameObject> panel_, list_;
    std::size_t shownCount_ = std::size_t(-1);
    std::string shownLast_;
    int shownExpanded_ = -2;
    int shownScroll_ = -1;
};
