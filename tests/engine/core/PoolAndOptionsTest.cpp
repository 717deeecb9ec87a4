/*
 * Covers three small helpers: the object pool, the parsing of launch flags and the seeded random
 * numbers. The pool hands out objects that are still inactive, and an object counts as taken only
 * once the caller activates it. The flag tests run from a table that pairs each command line with
 * its outcome and a part of the error text.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(ObjectPool, HandsOutFirstInactiveAndGrowsByStep) {
    Engine engine;
    int made = 0;
    // Numbers the objects in the order they are made, so a name tells which one the pool chose.
    GameObjectPool pool([&] { return GameObject::Create("u" + std::to_string(made++)); }, 3);
    pool.Prewarm(2);
    GameObject* a = pool.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "u0");
    // Marks the object as taken; without this the next Get would hand out u0 again.
    a->SetActive(true);
    GameObject* b = pool.Get();
    EXPECT_EQ(b->name(), "u1");
    b->SetActive(true);
    GameObject* c = pool.Get();  // exhausted: grows by 3
    EXPECT_EQ(c->name(), "u2");
    // Two from the prewarm and three from one growth step.
    EXPECT_EQ(pool.size(), 5u);
    GameObjectPool::Return(a);
    // u2, u3 and u4 are inactive as well, but u0 stands before them in the pool.
    EXPECT_EQ(pool.Get(), a);  // returned objects are reused first
}

TEST(ObjectPool, StepZeroRefusesWhenExhausted) {
    Engine engine;
    GameObjectPool pool([] { return GameObject::Create("u"); }, 0);
    pool.Prewarm(1);
    pool.Get()->SetActive(true);
    // With a step of 0 the pool cannot grow, so callers must be ready for null.
    EXPECT_EQ(pool.Get(), nullptr);
}

TEST(LaunchOptions, ParsesFlagsAndRefusesBadOnes) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        // Left empty where the wording does not matter: an empty text is found in every string, so
        // the check passes even without an error.
        const char* mentions = "";  // a part of the error message
    };
    // Screenshot 5 of 5 frames is accepted and 6 of 5 refused. In the refused case the screenshot
    // comes before --frames, so the two can be compared only once both are known.
    const std::vector<Case> cases = {
        {{"x", "--headless", "--frames", "600", "--seed", "7", "--screenshot", "3:a.png", "--env", "development"},
         true},
        {{"x", "--frames", "5", "--screenshot", "5:last.png", "--dt", "0.5"}, true},
        {{"x", "--clock", "2026-12-27T11:24:53+01:00"}, true},
        {{"x", "--frames", "-1"}, false},
        {{"x", "--frames"}, false},
        {{"x", "--env", "staging"}, false},
        {{"x", "--screenshot", "a.png"}, false},
        {{"x", "--nope"}, false},
        // A step that would never move game time on.
        {{"x", "--dt", "nan"}, false, "--dt"},
        {{"x", "--dt", "inf"}, false, "--dt"},
        {{"x", "--dt", "0"}, false, "--dt"},
        {{"x", "--dt", "-0.1"}, false, "--dt"},
        {{"x", "--dt", "1e-300"}, false, "--dt"},
        // Dates the clock cannot hold, and ones that do not exist.
        {{"x", "--clock", ""}, false, "needs a value"},
        {{"x", "--clock", "9999-12-31"}, false, "outside the clock's range"},
        {{"x", "--clock", "0000-01-01"}, false, "outside the clock's range"},
        {{"x", "--clock", "2025-02-30"}, false, "28 days"},
        {{"x", "--clock", "2026-01-01T00:00+25:00"}, false, "offset"},
        // Screenshots that would never be taken.
        {{"x", "--screenshot", "0:a.png"}, false, "count from 1"},
        {{"x", "--screenshot", "-3:a.png"}, false, "count from 1"},
        {{"x", "--screenshot", "6:a.png", "--frames", "5"}, false, "past the last frame"},
        {{"x", "--script", ""}, false, "needs a value"},
        // Screen sizes: width x height within the renderer's range.
        {{"x", "--size", "1024x768"}, true},
        {{"x", "--size", "1024"}, false, "--size"},
        {{"x", "--size", "100x100"}, false, "--size"},
        {{"x", "--size", "1024x768x2"}, false, "--size"},
    };
    for (const auto& c : cases) {
        // Fresh options for every case, so nothing set by one command line leaks into the next.
        LaunchOptions o;
        std::string error;
        EXPECT_EQ(ParseLaunchOptions(int(c.args.size()), c.args.data(), o, error), c.ok) << c.args.back();
        // The error text is filled exactly when parsing fails.
        EXPECT_EQ(error.empty(), c.ok) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    LaunchOptions o;
    std::string error;
    const char* args[] = {"x", "--headless", "--frames", "600", "--seed", "7", "--screenshot", "3:a.png"};
    // The count of 8 includes the program name in front, as in main.
    ASSERT_TRUE(ParseLaunchOptions(8, args, o, error));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.screenshots.at(0), (std::pair<std::int64_t, std::string>{3, "a.png"}));
    // No --size was given, so the default width stands.
    EXPECT_EQ(o.width, 1280);
    const char* sized[] = {"x", "--size", "2560x1080"};
    ASSERT_TRUE(ParseLaunchOptions(3, sized, o, error));
    EXPECT_EQ(o.width, 2560);
    EXPECT_EQ(o.height, 1080);
}

TEST(Random, SeededStreamsRepeatAndStayInRange) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is left out for integers, giving -3 to 3, while the float range below
        // may reach its end.
        int x = a.Range(-3, 4);
        EXPECT_EQ(x, b.Range(-3, 4));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 4);
        float f = a.Range(0.5f, 1.5f);
        // The result is not needed, but b has to draw as often as a or the two streams would drift
        // apart.
        b.Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}
