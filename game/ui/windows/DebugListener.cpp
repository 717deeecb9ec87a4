/*
 * Shows the collected log lines as a panel of rows built from interface objects. Awake sets the
 * enabled flag and builds the hidden panel, OnEnable and OnDisable start and stop collecting, and
 * Update reads the keys and calls _Rebuild while the panel is visible. _Rebuild and ExportLogs
 * both take their entries from m_Messages, which formats the console's lines afresh on each call.
 * The rows are remade only when the line count, the newest text, the expanded entry or the scroll
 * differs from what was last shown.
 */
#include "game/ui/windows/DebugListener.h"

#include <ctime>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/BuildConfig.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;

DebugListener* DebugListener::instance = nullptr;

namespace {

constexpr float kRow = 22;       // pixels of an entry's line
constexpr float kStackRow = 18;  // pixels of a line of the expanded stack
constexpr float kFooter = 34;

// Cuts white space at both ends and keeps it inside: " a b\n" gives "a b". Text of white space
// alone gives an empty string, which needs its own return because there is no first character to
// count from.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

DebugListener::LogType TypeOf(LogKind kind) {
    switch (kind) {
        case LogKind::Error: return DebugListener::LogType::Error;
        case LogKind::Warning: return DebugListener::LogType::Warning;
        default: return DebugListener::LogType::Log;
    }
}

// Counts line breaks plus one, so an empty stack still takes one line, the one where _Rebuild
// writes "(no stack)".
int LineCount(const std::string& s) {
    int n = 1;
    for (char c : s) n += c == '\n';
    return n;
}

}  // namespace

DebugListener::DebugListener() : m_ToggleKey(SDLK_F8) {
    console_.SetCapacity(kCapacity);
    console_.SetCollect(LogKind::Warning, false);  // warnings are never listed
    console_.SetToggleKey(0);                      // the key is read here, each frame
}

DebugListener* DebugListener::Create() {
    GameObject* go = GameObject::Create("DebugListener");
    return go->AddComponent<DebugListener>();
}

void DebugListener::Awake() {
    // The first console keeps the instance. The second returns before it sets the enabled flag or
    // builds a panel, so its Update shows nothing while its object goes away.
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    // OnEnable reads this flag to decide whether to collect, so it has to be set by then.
    m_EnableConsole = BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT;
    if (m_DontDestroyOnLoad && !gameObject()->parent()) gameObject()->DontDestroyOnLoad();

    GameObject* root = GameObject::Create("ConsoleCanvas", gameObject());
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->sortingOrder = 100;
    RectTransform* panel =
        RectTransform::Create("ConsolePanel", root)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kHeight});
    WindowStyle::Panel(panel, WindowStyle::kSlateDark.WithAlpha(0.88f), 0, 0.1f, 2, WindowStyle::kBrass, 0, false);
    list_ =
        Ref<GameObject>(RectTransform::Create("List", panel->gameObject())->Stretch(8, kFooter, 8, 4)->gameObject());
    if (m_CanExportLogs) {
        Button* b = WindowStyle::MakeButton(panel->gameObject(), "ExportLogsButton", "Export Logs", {150, 28}, {-84, 3},
                                            WindowStyle::ButtonKind::Normal, {1, 0});
        if (Text* t = b->gameObject()->GetComponentInChildren<Text>(true)) t->fontSize = 16;
        b->onClick.Add([this] {
            const std::string text = ExportLogs();
            SDL_SetClipboardText(text.c_str());
            Log::Info("Console: the log was copied to the clipboard");
        });
    }
    panel_ = Ref<GameObject>(panel->gameObject());
    // The panel starts hidden; from here on Update alone switches it, by comparing its state with
    // the flags.
    panel_->SetActive(false);
}

void DebugListener::Start() {}

void DebugListener::OnEnable() {
    if (instance == this && m_EnableConsole) console_.Enable();
}

void DebugListener::OnDisable() { console_.Disable(); }

void DebugListener::OnDestroy() {
    console_.Disable();
    if (instance == this) instance = nullptr;
}

// Turning it on while the component is inactive only records the wish, and OnEnable starts
// collecting later. Turning it off also drops the lines kept so far.
void DebugListener::SetConsoleEnabled(bool enabled) {
    m_EnableConsole = enabled;
    if (enabled && isActiveAndEnabled()) console_.Enable();
    if (!enabled) {
        console_.Disable();
        console_.Clear();
    }
}

void DebugListener::Update() {
    if (m_EnableConsole && Input::GetKeyDown(m_ToggleKey)) m_Show = !m_Show;
    const bool visible = m_EnableConsole && m_Show;
    if (panel_ && panel_->activeSelf() != visible) panel_->SetActive(visible);
    if (!visible) return;
    // There is no upper limit here; _Rebuild cuts the scroll back to the number of lines.
    if (Input::GetKeyDown(SDLK_PAGEUP)) ++m_Scroll;
    if (Input::GetKeyDown(SDLK_PAGEDOWN) && m_Scroll > 0) --m_Scroll;
    _Rebuild();
}

std::vector<DebugListener::DebugMessage> DebugListener::m_Messages() const {
    std::vector<DebugMessage> out;
    for (const debug::ConsoleLine& line : _Lines()) {
        DebugMessage m;
        m.Condition = Trim(line.text);
        if (m_ShowTimestamps) {
            const std::time_t t = std::chrono::system_clock::to_time_t(line.time);
            std::tm local{};
            localtime_r(&t, &local);
            // The numbers are not padded, so five minutes and three seconds past nine reads
            // "[9:5:3] ".
            m.Condition = "[" + std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min) + ":" +
                          std::to_string(local.tm_sec) + "] " + m.Condition;
        }
        m.StackTrace = Trim(line.context);
        m.Type = TypeOf(line.kind);
        out.push_back(std::move(m));
    }
    return out;
}

// The tags cover the whole enum, though TypeOf yields only Error, Warning and Log.
std::string DebugListener::ExportLogs() const {
    std::string out;
    for (const DebugMessage& m : m_Messages()) {
        switch (m.Type) {
            case LogType::Error: out += "[ERROR] "; break;
            case LogType::Assert: out += "[ASSERT] "; break;
            case LogType::Warning: out += "[WARNING] "; break;
            case LogType::Log: out += "[LOG] "; break;
            case LogType::Exception: out += "[EXCEPTION] "; break;
            default: out += "[UNKNOWN TYPE] "; break;
        }
        out += m.Condition + "\n" + m.StackTrace + "\n\n";
    }
    return out;
}

Color DebugListener::ColorOf(const DebugListener& l, LogType type) {
    switch (type) {
        case LogType::Error: return l.m_ErrorColor;
        case LogType::Assert: return l.m_AssertColor;
        case LogType::Warning: return l.m_WarningColor;
        case LogType::Log: return l.m_LogColor;
        case LogType::Exception: return l.m_ExceptionColor;
    }
    // Magenta marks a value outside the enum; every named kind has returned above.
    return {1, 0, 1, 1};
}

// A press on the expanded entry closes it, and a press on another moves the expansion there, so at
// most one entry is open. -1 means none.
void DebugListener::OnClickEntry(int index) { m_ExpandedEntry = m_ExpandedEntry == index ? -1 : index; }

void DebugListener::_Rebuild() {
    if (!list_) return;
    const std::vector<debug::ConsoleLine> lines = _Lines();
    const std::string last = lines.empty() ? std::string() : lines.back().text;
    // The remembered values start at numbers no real state has, such as -2 for the expanded entry,
    // so the first call does build the rows.
    if (lines.size() == shownCount_ && last == shownLast_ && m_ExpandedEntry == shownExpanded_ &&
        m_Scroll == shownScroll_)
        return;
    shownCount_ = lines.size();
    shownLast_ = last;
    shownExpanded_ = m_ExpandedEntry;
    // At least the oldest entry stays in reach: with 5 lines, a scroll of 9 becomes 4 and leaves
    // one entry to show. The remembered scroll is taken after the cut, so the next frame compares
    // equal.
    if (m_Scroll >= int(lines.size())) m_Scroll = lines.empty() ? 0 : int(lines.size()) - 1;
    shownScroll_ = m_Scroll;
    while (list_->childCount() > 0) {
        GameObject* child = list_->GetChild(0);
        // Detaching lowers the child count at once, which is what ends this loop; it does not
        // depend on when Destroy takes effect.
        child->SetParent(nullptr);
        Destroy(child);
    }
    const std::vector<DebugMessage> messages = m_Messages();
    // The newest entries that fit, m_Scroll entries back from the last.
    const float room = kHeight - kFooter - 4;
    // Walks back from the newest entry and adds up heights until the next one would not fit. The
    // room is 300 - 34 - 4 = 262 pixels, so 11 plain rows of 22 fit (242). An expanded entry with
    // a three-line stack takes 22 + 54 = 76, which leaves space for 8 plain rows beside it.
    float used = 0;
    int first = int(messages.size()) - m_Scroll;
    while (first > 0) {
        const int i = first - 1;
        const float h = kRow + (i == m_ExpandedEntry ? kStackRow * float(LineCount(messages[i].StackTrace)) : 0);
        if (used + h > room) break;
        used += h;
        --first;
    }
    float y = 0;
    // Drawing runs forward from the oldest entry that fits, so the newest ends up lowest. The
    // heights added to y must match those counted in the loop above, or the rows would overrun the
    // list.
    for (int i = first; i < int(messages.size()) - m_Scroll; ++i) {
        const DebugMessage& m = messages[size_t(i)];
        const Color color = ColorOf(*this, m.Type);
        RectTransform* row = RectTransform::Create("Entry" + std::to_string(i), list_.Get())
                                 ->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {0, kRow});
        auto* hit = row->gameObject()->AddComponent<UiImage>();
        // The row's picture is almost clear, and darker for the expanded entry.
        hit->color = Color{0, 0, 0, i == m_ExpandedEntry ? 0.35f : 0.01f};
        Text* text = WindowStyle::Label(RectTransform::Create("Text", row->gameObject())->Stretch(4, 0, 4, 0),
                                        m.Condition, 15, color, TextAnchor::MiddleLeft);
        text->wrap = false;
        row->gameObject()->AddComponent<Button>()->onClick.Add([this, i] { OnClickEntry(i); });
        y += kRow;
        if (i == m_ExpandedEntry) {
            const float h = kStackRow * float(LineCount(m.StackTrace));
            RectTransform* box =
                RectTransform::Create("Stack", list_.Get())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {0, h});
            WindowStyle::Panel(box, WindowStyle::kSlate.WithAlpha(0.9f), 4, 0);
            Text* st = WindowStyle::Label(RectTransform::Create("Text", box->gameObject())->Stretch(16, 0, 4, 0),
                                          m.StackTrace.empty() ? "(no stack)" : m.StackTrace, 13, color,
                                          TextAnchor::UpperLeft);
            st->wrap = false;
            y += h;
        }
    }
}
