// The development log console: it collects only while enabled, in a bounded
// buffer, without warnings; kinds, colours, the expanded entry, export.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/data/BuildConfig.h"
#include "game/ui/windows/DebugListener.h"

using namespace engine;

namespace {

// Feeds lines into the global log and checks what the console keeps, shows and exports.
// MakeConsole sets the environment, creates the console and runs one frame; PressF8 then toggles
// the panel through injected input. Log echo, input and environment are shared by the process, so
// TearDown puts them back for the next test.
class DebugListenerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override {
        Input::Reset();
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
        Log::SetEcho(true);
    }
    DebugListener* MakeConsole(Data::ENVIRONMENT env) {
        // The environment must be set before the console starts, since that decides whether it
        // collects.
        BuildConfig::env = env;
        DebugListener* c = DebugListener::Create();
        engine.Step(1.0 / 60);
        return c;
    }
    void PressF8() {
        // An injected key becomes visible at BeginFrame and the step lets the console react. The
        // release gets a frame of its own, so the next call counts as a new press rather than a
        // held key.
        Input::InjectKey(SDLK_F8, true);
        Input::BeginFrame();
        engine.Step(1.0 / 60);
        Input::InjectKey(SDLK_F8, false);
        Input::BeginFrame();
        engine.Step(1.0 / 60);
    }
    Engine engine;
};

TEST_F(DebugListenerTest, AProductionRunKeepsNothingAndShowsNothing) {
    DebugListener* console = MakeConsole(Data::ENVIRONMENT::PRODUCTION);
    for (int i = 0; i < 50; ++i) Log::Info("line " + std::to_string(i));
    Log::Error("boom");
    PressF8();  // the key does nothing either
    EXPECT_FALSE(console->IsCollecting());
    EXPECT_TRUE(console->m_Messages().empty());
    // The panel object exists in production too and is merely inactive; the assertion guards the
    // dereference below.
    ASSERT_NE(console->Panel(), nullptr);
    EXPECT_FALSE(console->Panel()->activeSelf());
}

TEST_F(DebugListenerTest, ADevelopmentRunListsTheNewestLinesWithoutWarnings) {
    DebugListener* console = MakeConsole(Data::ENVIRONMENT::DEVELOPMENT);
    ASSERT_TRUE(console->IsCollecting());
    const int total = int(DebugListener::kCapacity) + 120;
    // The blanks in front and the newline at the end are there to be trimmed before the line is
    // stored.
    for (int i = 0; i < total; ++i) Log::Info("  line " + std::to_string(i) + "\n");
    Log::Warning("a warning");
    Log::Error("boom", "at Fire()\nat Update()");
    engine.Step(1.0 / 60);
    const auto messages = console->m_Messages();
    ASSERT_EQ(messages.size(), DebugListener::kCapacity);  // the ring buffer keeps the newest
    // The warning takes no slot and the error takes the last one, leaving capacity - 1 for the
    // info lines. Of capacity + 120 lines, numbered from 0, the oldest kept is therefore number
    // 121, which is total - capacity + 1.
    EXPECT_TRUE(
        messages.front().Condition.ends_with("] line " + std::to_string(total - int(DebugListener::kCapacity) + 1)))
        << messages.front().Condition;
    // The stored text starts with a bracketed prefix, which is why the other checks compare just
    // the end of the line.
    EXPECT_EQ(messages.front().Condition.front(), '[');
    for (const auto& m : messages) EXPECT_NE(m.Type, DebugListener::LogType::Warning);
    EXPECT_TRUE(messages.back().Condition.ends_with("] boom"));  // trimmed
    EXPECT_EQ(messages.back().Type, DebugListener::LogType::Error);
    EXPECT_EQ(messages.back().StackTrace, "at Fire()\nat Update()");
    EXPECT_FALSE(console->Panel()->activeSelf());  // hidden until F8
    PressF8();
    EXPECT_TRUE(console->Panel()->activeSelf());

    // Colours by kind; any other kind is magenta.
    EXPECT_EQ(DebugListener::ColorOf(*console, DebugListener::LogType::Error), console->m_ErrorColor);
    EXPECT_EQ(DebugListener::ColorOf(*console, DebugListener::LogType::Log), console->m_LogColor);
    EXPECT_EQ(DebugListener::ColorOf(*console, DebugListener::LogType(9)), (Color{1, 0, 1, 1}));

    // A pressed entry shows its stack below it; pressing it again folds it.
    const int last = int(messages.size()) - 1;
    console->OnClickEntry(last);
    // The panel's texts are rebuilt during a step, so the search for the stack has to wait for
    // one.
    engine.Step(1.0 / 60);
    EXPECT_EQ(console->m_ExpandedEntry, last);
    bool stackShown = false;
    for (Text* t : console->Panel()->GetComponentsInChildren<Text>()) stackShown |= t->text == "at Fire()\nat Update()";
    EXPECT_TRUE(stackShown);
    console->OnClickEntry(last);
    // -1 means that no entry is expanded.
    EXPECT_EQ(console->m_ExpandedEntry, -1);

    const std::string exported = console->ExportLogs();
    EXPECT_NE(exported.find("[ERROR] "), std::string::npos);
    // An exported entry is its line, then its stack, then an empty line, hence the two newlines at
    // the end.
    EXPECT_TRUE(exported.ends_with("] boom\nat Fire()\nat Update()\n\n"));

    PressF8();  // hides it again
    EXPECT_FALSE(console->Panel()->activeSelf());

    // Switched off, it stops collecting and lets go of what it kept.
    console->SetConsoleEnabled(false);
    Log::Info("after");
    // Empty means both that the new line was refused and that the full buffer from before was
    // released.
    EXPECT_TRUE(console->m_Messages().empty());
}

TEST_F(DebugListenerTest, OneConsoleLivesForTheProcess) {
    DebugListener* first = MakeConsole(Data::ENVIRONMENT::DEVELOPMENT);
    // Held by a Ref because the second console destroys its object during the next step, after
    // which a raw pointer would dangle. The first one has already had its frame in MakeConsole and
    // keeps `instance`.
    Ref<DebugListener> second(DebugListener::Create());
    engine.Step(1.0 / 60);
    EXPECT_EQ(DebugListener::instance, first);
    EXPECT_FALSE(second);  // the second one removed its own object
}

}  // namespace
