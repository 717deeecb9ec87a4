/*
 * Runs a headless Application from script files of one JSON object per line and checks what a
 * component sees through Input. The good script must produce the expected touch phases, positions
 * and back key press; each bad script must make Run return non-zero and log one error naming the
 * faulty part. Script writes the file, its path goes into the launch options, and InputSystem is
 * installed on the application before Run.
 */
#include <fstream>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// phases and at grow together, so the same index in both describes one change.
struct Seen {
    std::vector<TouchPhase> phases;  // the first touch's phase, each frame it changes
    std::vector<Vector2> at;
    int backKeys = 0;
};

class InputProbe : public Component {
public:
    explicit InputProbe(Seen* s) : seen(s) {}
    Seen* seen;
    void Update() override {
        // Read before the early return, so a key press on a frame without touches still counts.
        if (Input::GetBackKeyDown()) ++seen->backKeys;
        if (Input::touchCount() == 0) return;
        Touch t = Input::GetTouch(0);
        // Records changes only: a drag that reports Moved for many frames adds one entry, with the
        // position of its first Moved frame.
        if (seen->phases.empty() || seen->phases.back() != t.phase) {
            seen->phases.push_back(t.phase);
            seen->at.push_back(t.position);
        }
    }
};

std::string Script(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned.
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(InputScript, TapDragAndKeyLinesDriveTheSameInputAsAPlayer) {
    LaunchOptions o;
    o.headless = true;
    o.frames = 200;
    o.scriptPath = Script("input_script.jsonl",
                          "{\"t\": 0, \"do\": \"tap\", \"x\": 40, \"y\": 50}\n"
                          "{\"t\": 0.5, \"do\": \"drag\", \"from\": [100, 100], \"to\": {\"x\": 300, \"y\": 100}, "
                          "\"seconds\": 0.5}\n"
                          "{\"t\": 1.2, \"do\": \"key\", \"key\": \"Escape\"}\n"
                          "{\"t\": 1.5, \"do\": \"quit\"}\n");
    // Declared before the application, so it outlives the probe that holds a pointer to it.
    Seen seen;
    Application app(o);
    InputSystem::Install(app);
    GameObject::Create("probe")->AddComponent<InputProbe>(&seen);
    EXPECT_EQ(app.Run(), 0);

    using P = TouchPhase;
    EXPECT_EQ(seen.phases, (std::vector<P>{P::Began, P::Ended, P::Began, P::Moved, P::Ended}));
    ASSERT_EQ(seen.at.size(), 5u);
    // Script pixels count from the top-left; screen positions from the bottom-left (720 high).
    EXPECT_EQ(seen.at[0], (Vector2{40, 670}));
    // The y axis is flipped: 720 - 100 = 620, just as the tap's 50 becomes 670.
    EXPECT_EQ(seen.at[2], (Vector2{100, 620}));
    // Only a bound, since how far the first Moved frame has travelled depends on the frame step.
    EXPECT_GT(seen.at[3].x, 100);
    EXPECT_EQ(seen.at[4], (Vector2{300, 620}));
    EXPECT_EQ(seen.backKeys, 1);
}

TEST(InputScript, MalformedLinesStopTheRunWithAReason) {
    Log::SetEcho(false);
    std::vector<std::string> errors;
    int token = Log::AddListener([&](const LogMessage& m) {
        if (m.kind == LogKind::Error) errors.push_back(m.text);
    });
    const char* bad[] = {
        "{\"t\": 0, \"do\": \"tap\", \"x\": \"left\", \"y\": 1}",
        "{\"t\": 0, \"do\": \"drag\", \"from\": [1], \"to\": [2, 2]}",
        "{\"t\": 0, \"do\": \"key\", \"key\": \"NoSuchKey\"}",
    };
    for (const char* line : bad) {
        LaunchOptions o;
        o.headless = true;
        o.frames = 10;
        // The same file name serves every case; opening the stream truncates what the previous
        // case wrote.
        o.scriptPath = Script("input_bad.jsonl", std::string(line) + "\n");
        Application app(o);
        InputSystem::Install(app);
        EXPECT_NE(app.Run(), 0) << line;
    }
    // The listener refers to the local errors, so it is removed before that goes out of scope.
    Log::RemoveListener(token);
    Log::SetEcho(true);
    // One error per script, in the order of the table, so the index ties each message to its line.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("\"x\""), std::string::npos);
    EXPECT_NE(errors[1].find("\"from\""), std::string::npos);
    EXPECT_NE(errors[2].find("NoSuchKey"), std::string::npos);
}
