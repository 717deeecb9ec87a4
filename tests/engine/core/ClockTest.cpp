/*
 * Checks the conversion between ISO 8601 text and clock time, and the replaceable shared clock.
 * Most cases parse a string and format the result again, so both directions have to agree and the
 * comparison is made in UTC. Refused input is recognised by an empty result and, in the table, by
 * part of the reason. The last test installs a manual clock through a static setter and takes it
 * out again when done.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using namespace engine;

TEST(Clock, ParsesIso8601WithOffsetsAndRefusesGarbage) {
    auto z = Clock::ParseIso8601("2026-12-27T11:24:53Z");
    ASSERT_TRUE(z);
    EXPECT_EQ(Clock::FormatIso8601(*z), "2026-12-27T11:24:53Z");
    // The same instant written one hour ahead of UTC: 12:24:53 less +01:00 is 11:24:53, so both
    // must be equal as time points.
    auto plus = Clock::ParseIso8601("2026-12-27T12:24:53+01:00");
    ASSERT_TRUE(plus);
    EXPECT_EQ(*plus, *z);
    auto dateOnly = Clock::ParseIso8601("2026-02-28");
    ASSERT_TRUE(dateOnly);
    EXPECT_EQ(Clock::FormatIso8601(*dateOnly), "2026-02-28T00:00:00Z");
    for (const char* bad : {"", "yesterday", "2026-13-01", "2026-12-27T25:00", "2026-12-27T11:24:53 junk"})
        EXPECT_FALSE(Clock::ParseIso8601(bad)) << bad;
}

// Runs in the sanitizer build too: no date, however far out, may overflow the conversion.
TEST(Clock, RefusesDatesThatDoNotExistOrThatTheClockCannotHold) {
    struct Case {
        const char* text;
        const char* expected;  // the UTC form, or nullptr when refused
        const char* why = "";  // a part of the reason given
    };
    // The offset is applied before the range is checked: 00:30 at +01:00 on 1 January 1970 is
    // 23:30 UTC the day before, so it is refused. Fractions of a second are dropped. 2000 has a 29
    // February but 1900 does not, since a century year must divide by 400.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", "1970-01-01T00:00:00Z"},
        {"2199-12-31T23:59:59Z", "2199-12-31T23:59:59Z"},
        {"2024-02-29", "2024-02-29T00:00:00Z"},
        {"2000-02-29T12:00", "2000-02-29T12:00:00Z"},
        {"2026-06-30T23:30:00+14:00", "2026-06-30T09:30:00Z"},
        {"2026-06-30T01:30:00-0200", "2026-06-30T03:30:00Z"},
        {"2026-06-30T01:30:00.750Z", "2026-06-30T01:30:00Z"},
        {"9999-12-31", nullptr, "outside the clock's range"},
        {"0000-01-01", nullptr, "outside the clock's range"},
        {"1677-09-21T00:12:43Z", nullptr, "outside the clock's range"},
        {"2262-04-12", nullptr, "outside the clock's range"},
        {"1969-12-31T23:59:59Z", nullptr, "outside the clock's range"},
        {"2200-01-01T00:00:00Z", nullptr, "outside the clock's range"},
        {"1970-01-01T00:30:00+01:00", nullptr, "outside the clock's range"},
        {"2025-02-29", nullptr, "28 days"},
        {"2025-02-30", nullptr, "28 days"},
        {"1900-02-29", nullptr, "28 days"},
        {"2026-04-31", nullptr, "30 days"},
        {"2026-00-10", nullptr, "month"},
        {"2026-06-30T24:00", nullptr, "time of day"},
        {"2026-06-30T12:60", nullptr, "time of day"},
        {"2026-06-30T12:00+25:00", nullptr, "offset"},
        {"2026-06-30T12:00+14:01", nullptr, "offset"},
        {"2026-06-30T12:00-12:60", nullptr, "offset"},
        {"2026-6-30", nullptr, "ISO 8601"},
        {"+2026-06-30", nullptr, "ISO 8601"},
        {"2026-06-30T", nullptr, "ISO 8601"},
        {"2026-06-30T12:00:00.Z", nullptr, "ISO 8601"},
        {"", nullptr, "ISO 8601"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto t = Clock::ParseIso8601(c.text, &why);
        if (c.expected) {
            // Stops the test here on failure, because the next line dereferences t.
            ASSERT_TRUE(t) << c.text << ": " << why;
            EXPECT_EQ(Clock::FormatIso8601(*t), c.expected) << c.text;
        } else {
            EXPECT_FALSE(t) << c.text;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
        }
    }
}

TEST(Clock, ManualClockCanBeInjected) {
    auto start = *Clock::ParseIso8601("2026-01-01T00:00:00Z");
    auto clock = std::make_shared<ManualClock>(start, std::chrono::hours(2));
    Clock::Set(clock);
    // 25 hours after midnight on 1 January is 01:00 on 2 January, so the date has to roll over
    // too.
    clock->Advance(std::chrono::hours(25));
    EXPECT_EQ(Clock::FormatIso8601(Clock::Current().UtcNow()), "2026-01-02T01:00:00Z");
    EXPECT_EQ(Clock::Current().LocalNow() - Clock::Current().UtcNow(), std::chrono::hours(2));
    // Set is static, so the manual clock would otherwise stay in place after this test.
    Clock::Set(nullptr);
}
