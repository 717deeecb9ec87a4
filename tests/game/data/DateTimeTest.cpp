/*
 * Pins down how DateTime reads the text forms it may meet, converts to and from chrono time
 * points, and steps and measures in whole seconds. Texts are parsed with an explicit device offset
 * and compared as UTC strings, so the results do not depend on the zone of the machine running the
 * tests. The last test works at the precision limit of a double, where tick arithmetic would lose
 * its low digits.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/common/UtilsCommon.h"
#include "game/data/DateTime.h"

namespace {

// A failed parse becomes "none", so good and bad texts can share one table and one comparison.
std::string ParseToIso(const std::string& text, int offsetHours) {
    const auto parsed = DateTime::Parse(text, std::chrono::hours(offsetHours));
    return parsed ? parsed->ToIso8601() : "none";
}

}  // namespace

TEST(DateTime, ParsesStoredAndOlderDeviceForms) {
    struct Case {
        const char* text;
        int offsetHours;  // the device's offset, for texts without a zone
        const char* utc;
    };
    // The offset counts only for a text without a zone and is subtracted to reach UTC: 1:05:09 PM
    // at -2 is 13:05:09 + 2 h = 15:05:09, while the first row ends in Z and ignores its 5. In
    // "12/27/2026 11:24" there is no AM or PM, but 27 cannot be a month, so the month is read
    // first.
    const std::vector<Case> cases = {
        {"2026-12-27T11:24:53Z", 5, "2026-12-27T11:24:53Z"},
        {"2026-12-27T11:24:53.75Z", 0, "2026-12-27T11:24:53Z"},
        {"2026-12-27T12:24:53+01:00", 0, "2026-12-27T11:24:53Z"},
        {"2026-12-27T06:24:53-0500", 0, "2026-12-27T11:24:53Z"},
        {"2026-12-27 12:24:53", 1, "2026-12-27T11:24:53Z"},  // no zone: local
        {"0001-01-01T00:00:00Z", 0, "0001-01-01T00:00:00Z"},
        {"12/27/2026 11:24:53 AM", 0, "2026-12-27T11:24:53Z"},
        {"12/27/2026 12:05:00 AM", 0, "2026-12-27T00:05:00Z"},
        {"1/2/2026 1:05:09 PM", -2, "2026-01-02T15:05:09Z"},  // 12-hour form: month first
        {"02/01/2026 13:05:09", 0, "2026-01-02T13:05:09Z"},   // 24-hour form: day first
        {"27/12/2026 23:59:59", 0, "2026-12-27T23:59:59Z"},
        {"27.12.2026 11:24:53", 1, "2026-12-27T10:24:53Z"},
        {"2026/12/27 11:24:53", 0, "2026-12-27T11:24:53Z"},
        {"12/27/2026 11:24", 0, "2026-12-27T11:24:00Z"},
        {"  2026-12-27T11:24:53Z  ", 0, "2026-12-27T11:24:53Z"},
        {"", 0, "none"},
        {"yesterday", 0, "none"},
        {"2026-13-01T00:00:00Z", 0, "none"},
        {"2026-02-29T00:00:00Z", 0, "none"},
        {"31/02/2026 10:00:00", 0, "none"},
        {"2026-12-27T25:00:00Z", 0, "none"},
        {"12/27/2026 13:00:00 PM", 0, "none"},
        {"2026-12-27T11:24:53Zjunk", 0, "none"},
        {"0001-01-01T00:00:00+01:00", 0, "none"},  // before the first moment
    };
    for (const auto& c : cases) EXPECT_EQ(ParseToIso(c.text, c.offsetHours), c.utc) << c.text;
}

TEST(DateTime, TimePointsAndParts) {
    const auto t = std::chrono::sys_days{std::chrono::February / 29 / 2024} + std::chrono::hours(23) +
                   std::chrono::minutes(59) + std::chrono::seconds(58);
    const DateTime d = DateTime::FromTimePoint(t);
    EXPECT_EQ(d.ToIso8601(), "2024-02-29T23:59:58Z");
    EXPECT_EQ(d.ToTimePoint(), t);
    // Two seconds after 23:59:58 on a leap day crosses minute, hour, day and month at once.
    EXPECT_EQ(d.AddSeconds(2).ToIso8601(), "2024-03-01T00:00:00Z");
    EXPECT_EQ(DateTime::FromTimePoint(std::chrono::system_clock::time_point{}).ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Second(), 58);
    // Going below the first moment stops at MinValue and does not wrap round.
    EXPECT_TRUE(DateTime::MinValue().AddSeconds(-5).IsMinValue());

    // A second has 10,000,000 ticks, so 9,999,999 more still count as equal and a full second does
    // not.
    EXPECT_TRUE(UtilsCommon::IsDateTimeEquals(d, DateTime(d.ticks() + 9'999'999)));
    EXPECT_FALSE(UtilsCommon::IsDateTimeEquals(d, d.AddSeconds(1)));
}

// Today's tick count is beyond what a double holds exactly: a step back and the
// span to it must still be the whole step, or a reward due now reads as not due.
TEST(DateTime, StepsOfWholeSecondsAreExact) {
    const std::int64_t base = DateTime::Parse("2026-12-27T15:28:35Z", std::chrono::seconds(0))->ticks();
    // Doubles of this size lie 128 ticks apart, so k walks through one whole gap, and only k = 0
    // falls on a value a double can hold.
    for (std::int64_t k = 0; k < 128; k += 7) {  // every rounding of the last bits
        const DateTime now(base + k);
        for (const int s : {1, 20, 86400, 7 * 86400}) {
            SCOPED_TRACE(testing::Message() << k << " ticks, " << s << " s");
            // Compared with EXPECT_EQ on purpose: an error of a single tick has to fail.
            EXPECT_EQ(now.SecondsSince(now.AddSeconds(-s)), double(s));
            EXPECT_EQ(now.AddSeconds(s).SecondsSince(now), double(s));
        }
    }
}
