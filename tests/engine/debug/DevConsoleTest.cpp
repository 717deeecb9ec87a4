/*
 * Checks that the console collects log lines while enabled, bounds its buffer, accepts lines from
 * several threads and draws a panel over a rendered frame. Lines reach it through the static Log,
 * which all tests share, so the fixture turns echo off before a test and on again after it. The
 * drawing test uses a real SDL window and software renderer and judges the panel by counting
 * pixels read back.
 */
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/debug/DevConsole.h"

using engine::Log;
using engine::LogKind;
using engine::debug::DevConsole;

namespace {

class DevConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    DevConsole console;
};

std::vector<std::string> Texts(const DevConsole& c) {
    std::vector<std::string> out;
    for (const auto& l : c.Lines()) out.push_back(l.text);
    return out;
}

}  // namespace

TEST_F(DevConsoleTest, CollectsOnlyWhileEnabled) {
    Log::Info("before");
    console.Enable();
    Log::Info("info");
    Log::Warning("warning");
    Log::Error("error", "at Battle::Update");
    console.Disable();
    Log::Error("after");
    auto lines = console.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].kind, LogKind::Info);
    EXPECT_EQ(lines[1].kind, LogKind::Warning);
    EXPECT_EQ(lines[2].text, "error");
    EXPECT_EQ(lines[2].context, "at Battle::Update");
    // An entry is its kind, its text and, if present, its context on a line of its own, followed
    // by a blank line.
    EXPECT_EQ(console.ExportText(), "[INFO] info\n\n[WARNING] warning\n\n[ERROR] error\nat Battle::Update\n\n");
    console.Clear();
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(DevConsoleTest, BufferIsBoundedAndKindsCanBeLeftOut) {
    console.SetCapacity(2);
    console.SetCollect(LogKind::Warning, false);
    console.Enable();
    for (const char* t : {"one", "two", "three"}) Log::Info(t);
    // A kind that is left out must not push older lines out either: with capacity 2, "two" and
    // "three" both stay.
    Log::Warning("dropped");
    EXPECT_EQ(Texts(console), (std::vector<std::string>{"two", "three"}));
    // Shrinking takes effect at once and drops the oldest line.
    console.SetCapacity(1);
    EXPECT_EQ(Texts(console), (std::vector<std::string>{"three"}));
}

TEST_F(DevConsoleTest, TakesLinesFromAnyThread) {
    // Well above the 4 x 200 = 800 lines written, so a lower count would mean lost lines and not
    // evicted ones.
    console.SetCapacity(10000);
    console.Enable();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) Log::Info("line");
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(console.Lines().size(), 800u);
}

TEST_F(DevConsoleTest, DrawsOverTheFrameOnlyWhenEnabledAndShown) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("console", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    // Counts pixels that are not the black the frame was cleared to.
    auto drawnPixels = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        console.Draw(window, renderer);
        std::vector<std::uint32_t> pixels(320 * 240);
        // The last argument is the row pitch in bytes: 320 pixels of 4 bytes.
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 320 * 4);
        int n = 0;
        // The mask removes the alpha byte, which is set even in black pixels.
        for (auto p : pixels) n += (p & 0xFFFFFF) != 0;
        return n;
    };

    EXPECT_EQ(drawnPixels(), 0);
    EXPECT_FALSE(console.HasDrawingState());  // disabled: nothing set up

    console.Enable();
    Log::Error("something broke");
    drawnPixels();                   // the first frame lays the panel out
    EXPECT_GT(drawnPixels(), 1000);  // the panel covers the top of the frame
    EXPECT_TRUE(console.HasDrawingState());

    SDL_Event f8{};
    f8.type = SDL_KEYDOWN;
    f8.key.keysym.sym = SDLK_F8;
    // The key event is reported as handled and hides the panel, while the console stays enabled.
    EXPECT_TRUE(console.ProcessEvent(f8));
    EXPECT_FALSE(console.IsShown());
    EXPECT_EQ(drawnPixels(), 0);
    // Shown again, so that the zero pixel count below comes from Disable and not from the panel
    // being hidden.
    console.SetShown(true);

    console.Disable();
    EXPECT_FALSE(console.ProcessEvent(f8));
    EXPECT_EQ(drawnPixels(), 0);
    // The console is a fixture member and outlives the renderer, so its drawing state is released
    // while the renderer still exists.
    console.Shutdown();
    EXPECT_FALSE(console.HasDrawingState());

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
