#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using namespace engine;

TEST(Clock, ParsesIso8601WithOffsetsAndRefusesGarbage) {
    auto z = Clock::ParseIso8601("2026-12-27T11:24:53Z");
    ASSERT_TRUE(z);
    EXPECT_EQ(Clock::FormatIso8601(*z), "2026-12-27T11:24:53Z");
    auto plus = Clock::ParseIso8601("2026-12-27T12:24:53+01:00");
    ASSERT_TRUE(plus);
    EXPECT_EQ(*plus, *z);
    auto dateOnly = Clock::ParseIso8601("2026-02-28");
    ASSERT_TRUE(dateOnly);
    EXPECT_EQ(Clock::FormatIso8601(*dateOnly), "2026-02-28T00:00:00Z");
    for (const char* bad : {"", "yesterday", "2026-13-01", "2026-12-27T25:00", "2026-12-27T11:24:53 junk"})
        EXPECT_FALSE(Clock::ParseIso8601(bad)) << bad;
}

TEST(Clock, ManualClockCanBeInjected) {
    auto start = *Clock::ParseIso8601("2026-01-01T00:00:00Z");
    auto clock = std::make_shared<ManualClock>(start, std::chrono::hours(2));
    Clock::Set(clock);
    clock->Advance(std::chrono::hours(25));
    EXPECT_EQ(Clock::FormatIso8601(Clock::Current().UtcNow()), "2026-01-02T01:00:00Z");
    EXPECT_EQ(Clock::Current().LocalNow() - Clock::Current().UtcNow(), std::chrono::hours(2));
    Clock::Set(nullptr);
}
