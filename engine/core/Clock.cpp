/*
 * Turns ISO 8601 text into time points and back, and holds the clock that the whole process
 * shares. Parsing moves one cursor through the text from left to right, checks the fields it read,
 * then counts seconds since 1970 through DaysFromCivil and takes off the UTC offset. Current and
 * Set work on the same slot, so a reference obtained from Current must not be kept across a Set,
 * which drops the slot's hold on the old clock.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {
namespace {
// Built on the first call, so code that runs during static initialization can already use it.
std::shared_ptr<Clock>& Slot() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, unsigned m, unsigned d) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of a year that starts on March 1. For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306,
    // so doe is 135080 and 4 * 146097 + 135080 - 719468 gives 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (long long)era * 146097 + (long long)doe - 719468;
}
}  // namespace

std::chrono::seconds Clock::LocalOffset(TimePoint at) const {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    // Seconds east of UTC, with daylight saving as it applies at that instant.
    return std::chrono::seconds(local.tm_gmtoff);
}

Clock& Clock::Current() { return *Slot(); }

// The slot never holds null, because Current dereferences it without a check.
void Clock::Set(std::shared_ptr<Clock> clock) { Slot() = clock ? std::move(clock) : std::make_shared<SystemClock>(); }

std::optional<TimePoint> Clock::ParseIso8601(std::string_view s, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<TimePoint> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string quoted = "\"";
    quoted.append(s.substr(0, 64)).append(s.size() > 64 ? "...\"" : "\"");
    const std::string shape = quoted + " is not an ISO 8601 date-time such as 2026-12-27T11:24:53Z";
    size_t pos = 0;
    // Exactly `width` digits at the current position.
    auto digits = [&](int width, int& out) {
        // A failed read leaves the cursor where it was, though `out` may hold a partial number.
        if (pos + size_t(width) > s.size()) return false;
        out = 0;
        for (int i = 0; i < width; ++i) {
            const char c = s[pos + size_t(i)];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        pos += size_t(width);
        return true;
    };
    auto take = [&](char c) {
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };

    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    long long nanos = 0;
    if (!digits(4, y) || !take('-') || !digits(2, mo) || !take('-') || !digits(2, d)) return fail(shape);
    long offsetSeconds = 0;
    if (pos < s.size()) {
        if (!take('T') && !take(' ')) return fail(shape);
        if (!digits(2, h) || !take(':') || !digits(2, mi)) return fail(shape);
        // Seconds are optional, and a fraction is accepted only after them.
        if (take(':')) {
            if (!digits(2, sec)) return fail(shape);
            if (take('.') || take(',')) {
                const size_t first = pos;
                // The first decimal is worth 100000000 ns, so ".25" adds 200000000 + 50000000.
                // After nine digits the scale is 0 and further digits are skipped without effect.
                long long scale = 100000000;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    nanos += (s[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                }
                if (pos == first) return fail(shape);
            }
        }
        // With neither "Z" nor an offset, the time is taken as UTC.
        if (take('Z')) {
        } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            const int sign = s[pos++] == '-' ? -1 : 1;
            int oh = 0, om = 0;
            if (!digits(2, oh)) return fail(shape);
            // "+01", "+0130" and "+01:30" are all accepted.
            if (pos < s.size()) {
                take(':');
                if (!digits(2, om)) return fail(shape);
            }
            if (om > 59 || oh * 60 + om > 14 * 60)
                return fail(quoted + ": the offset from UTC must lie between -14:00 and +14:00");
            offsetSeconds = sign * (oh * 3600L + om * 60L);
        }
        if (pos != s.size()) return fail(shape);
    }
    // Must come before the table lookup below, which uses the month as its index.
    if (mo < 1 || mo > 12) return fail(quoted + ": there is no month " + std::to_string(mo));
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int monthDays = kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
    if (d < 1 || d > monthDays)
        return fail(quoted + ": the month has " + std::to_string(monthDays) + " days, not " + std::to_string(d));
    if (h > 23 || mi > 59 || sec > 59) return fail(quoted + ": the time of day must lie between 00:00:00 and 23:59:59");
    // Years are four digits, so the seconds below stay far inside a long long.
    const long long seconds =
        DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600LL + mi * 60LL + sec - offsetSeconds;
    const long long first = DaysFromCivil(kFirstYear, 1, 1) * 86400;
    const long long last = DaysFromCivil(kLastYear + 1, 1, 1) * 86400;  // exclusive
    // Tested after the offset is applied: 1970-01-01T00:00:00+01:00 is -3600 and is refused.
    if (seconds < first || seconds >= last)
        return fail(quoted + " is outside the clock's range (" + std::to_string(kFirstYear) + "-01-01T00:00:00Z to " +
                    std::to_string(kLastYear) + "-12-31T23:59:59Z)");
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(seconds) +
                                                                     std::chrono::nanoseconds(nanos)));
}

std::string Clock::FormatIso8601(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&tt, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

}  // namespace engine
