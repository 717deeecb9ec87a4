/*
 * Converts between calendar dates, text, engine time points and a single count of 100-nanosecond
 * ticks in UTC, starting at 0001-01-01. Text goes through Parse, which tries the ISO form and then
 * the device form; both end in Build, which has FromParts validate the fields and then takes off
 * the zone offset. The calendar getters go the other way, splitting the count into whole days for
 * CivilFromDays and a remainder for the time of day.
 */
#include "game/data/DateTime.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted first to round down. An era is
    // 400 years, always 146097 days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // (153 x month + 2) / 5 gives the days before a month counted from March: 0 for March, 31 for
    // April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The two constants leave a net shift of -306, the days from March 1 of year 0 to 0001-01-01.
    // That date has era 0 and doe 306, so it comes out as day 0.
    return era * 146097 + std::int64_t(doe) - 719468 + 719162;  // shift 1970-01-01 to 0001-01-01
}

struct Civil {
    int y;
    unsigned m;
    unsigned d;
};

// The inverse of DaysFromCivil, through the same eras and March-based years. Day 0 gives doe 306,
// year 0, month index 10 and day 1, which the last lines turn into 0001-01-01.
Civil CivilFromDays(std::int64_t days) {
    std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 does not reach the next year
    // early.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = std::int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the civil year they were moved out of.
    return {int(y + (m <= 2)), m, d};
}

// The month must already be 1 to 12, because it indexes the table; FromParts checks that first.
unsigned DaysInMonth(int y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}

// A tiny cursor over the text.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool AtEnd() const { return i >= s.size(); }
    // The zero character at the end matches no separator, digit or sign, so callers can test for
    // one without a bounds check.
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    void SkipSpaces() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    // Up to maxDigits digits; false when there are none.
    bool Number(int& out, int& digits, int maxDigits = 4) {
        // Both outputs are reset even on failure. The digit limit keeps the value at 9999 or less,
        // so it cannot overflow.
        out = 0;
        digits = 0;
        while (!AtEnd() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
            out = out * 10 + (s[i] - '0');
            ++i;
            ++digits;
        }
        return digits > 0;
    }
    // Moves on only when the character matches, so an optional one can be tried and the result
    // ignored.
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
};

std::optional<DateTime> Build(int y, int mo, int d, int h, int mi, int s, std::int64_t fractionTicks,
                              std::int64_t offsetSeconds) {
    auto local = DateTime::FromParts(y, mo, d, h, mi, s);
    if (!local) return std::nullopt;
    // Local time minus its offset is UTC: 12:00 at +02:00 becomes 10:00. The shift can push a
    // valid date out of range, as with midnight of 0001-01-01 at +01:00, hence the second check.
    const std::int64_t ticks = local->ticks() + fractionTicks - offsetSeconds * DateTime::kTicksPerSecond;
    if (ticks < 0 || ticks > DateTime::kMaxTicks) return std::nullopt;
    return DateTime(ticks);
}

// "YYYY-MM-DD[T ]HH:MM[:SS[.fraction]][Z|+HH:MM|-HH:MM|+HHMM]"
std::optional<DateTime> ParseIso(std::string_view text, std::int64_t localOffset) {
    Cursor c{text};
    int y, mo, d, digits;
    // Requiring four digits makes "27.12.2026 14:30" fail here at once and go on to the device
    // form.
    if (!c.Number(y, digits) || digits != 4 || !c.Take('-')) return std::nullopt;
    if (!c.Number(mo, digits, 2) || !c.Take('-') || !c.Number(d, digits, 2)) return std::nullopt;
    int h = 0, mi = 0, s = 0;
    std::int64_t fraction = 0;
    // A date alone is accepted and means midnight at the given local offset; a zone can only
    // follow a time.
    if (!c.AtEnd()) {
        if (!c.Take('T') && !c.Take(' ')) return std::nullopt;
        if (!c.Number(h, digits, 2) || !c.Take(':') || !c.Number(mi, digits, 2)) return std::nullopt;
        if (c.Take(':')) {
            if (!c.Number(s, digits, 2)) return std::nullopt;
            if (c.Take('.') || c.Take(',')) {
                // Each digit is worth a tenth of the one before, so ".5" adds 5,000,000 ticks. The
                // eighth and ninth digits are below one tick and add nothing; a tenth refuses the
                // text.
                std::int64_t scale = DateTime::kTicksPerSecond;
                int n = 0;
                while (std::isdigit(static_cast<unsigned char>(c.Peek()))) {
                    scale /= 10;
                    fraction += (c.Peek() - '0') * scale;
                    ++c.i;
                    if (++n > 9) return std::nullopt;
                }
                if (n == 0) return std::nullopt;
            }
        }
    }
    // Applies when the text names no zone.
    std::int64_t offset = localOffset;
    if (!c.AtEnd()) {
        if (c.Take('Z')) {
            offset = 0;
        } else if (c.Peek() == '+' || c.Peek() == '-') {
            const bool negative = c.Peek() == '-';
            ++c.i;
            int oh, om = 0;
            if (!c.Number(oh, digits, 2) || digits != 2) return std::nullopt;
            // The colon and the minutes are optional: "+05:30", "+0530" and "+05" are all read.
            c.Take(':');
            if (!c.AtEnd() && (!c.Number(om, digits, 2) || digits != 2)) return std::nullopt;
            if (oh > 14 || om > 59) return std::nullopt;
            // "-03:30" gives -12600 seconds, and Build, by subtracting it, moves the time later.
            offset = (oh * 3600 + om * 60) * (negative ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    if (!c.AtEnd()) return std::nullopt;
    return Build(y, mo, d, h, mi, s, fraction, offset);
}

// The older per-device forms: three date numbers joined by "/", "." or "-",
// a time "H:mm[:ss]" and an optional AM/PM designator. A four-digit first
// number means year first; otherwise the year is last, and the month comes
// first with a 12-hour designator (as the US form writes it) and second
// without one, unless only the other order makes a valid month.
std::optional<DateTime> ParseDeviceForm(std::string_view text, std::int64_t localOffset) {
    Cursor c{text};
    int a, b, y, digitsA, digits;
    if (!c.Number(a, digitsA)) return std::nullopt;
    // Whatever separator comes first must also stand between the second and third numbers.
    const char sep = c.Peek();
    if (sep != '/' && sep != '.' && sep != '-') return std::nullopt;
    ++c.i;
    if (!c.Number(b, digits, 2) || !c.Take(sep) || !c.Number(y, digits)) return std::nullopt;
    // With the year first, y receives the day: "2026/12/27" reads a = 2026, b = 12, y = 27.
    const bool yearFirst = digitsA == 4;
    if (!yearFirst && digits != 4) return std::nullopt;
    c.Take('.');  // "27.12.2026." in some forms
    c.SkipSpaces();
    int h = 0, mi = 0, s = 0;
    if (!c.Number(h, digits, 2) || !c.Take(':') || !c.Number(mi, digits, 2)) return std::nullopt;
    if (c.Take(':') && !c.Number(s, digits, 2)) return std::nullopt;
    c.SkipSpaces();
    int designator = 0;  // 1 AM, 2 PM
    if (!c.AtEnd()) {
        std::string rest;
        for (; !c.AtEnd(); ++c.i) {
            const char ch = c.Peek();
            // Dots and spaces are dropped and letters raised, so "p.m." reads as PM.
            if (ch == '.' || std::isspace(static_cast<unsigned char>(ch))) continue;
            rest.push_back(char(std::toupper(static_cast<unsigned char>(ch))));
        }
        if (rest == "AM") designator = 1;
        else if (rest == "PM") designator = 2;
        else return std::nullopt;
        // Checked before the conversion, so "14:30 PM" is refused. Then 12 AM becomes 0, 12 PM
        // stays 12 and 1 PM becomes 13.
        if (h < 1 || h > 12) return std::nullopt;
        if (designator == 1 && h == 12) h = 0;
        if (designator == 2 && h != 12) h += 12;
    }
    int year, month, day;
    if (yearFirst) {
        year = a;
        month = b;
        day = y;
    } else {
        year = y;
        // "05/04/2026" is 5 April without a designator and May 4 with one. "12/27/2026" is month
        // first either way, since 27 cannot be a month; if both numbers exceed 12, FromParts
        // refuses the date.
        const bool monthFirst = designator != 0 ? (a <= 12 || b > 12) : (b > 12 && a <= 12);
        month = monthFirst ? a : b;
        day = monthFirst ? b : a;
    }
    return Build(year, month, day, h, mi, s, 0, localOffset);
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    // Comes after the month check, which the table lookup depends on.
    if (unsigned(day) > DaysInMonth(year, unsigned(month))) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
    return DateTime(days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond);
}

DateTime DateTime::FromTimePoint(engine::TimePoint t) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        t.time_since_epoch());
    return DateTime(kUnixEpochTicks + sinceEpoch.count());
}

engine::TimePoint DateTime::ToTimePoint() const {
    // Clamped to what a time point holds (about 1678 to 2262).
    constexpr std::int64_t kSpan = std::int64_t(9'000'000'000'000'000'000 / 100);
    std::int64_t delta = ticks_ - kUnixEpochTicks;
    // For a nanosecond duration the conversion multiplies by 100; this limit keeps the result
    // within 9e18, below the 64-bit maximum of about 9.22e18.
    if (delta > kSpan) delta = kSpan;
    if (delta < -kSpan) delta = -kSpan;
    return engine::TimePoint(std::chrono::duration_cast<engine::TimePoint::duration>(
        std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(delta)));
}

DateTime DateTime::UtcNow() { return FromTimePoint(engine::Clock::Current().UtcNow()); }

std::chrono::seconds DateTime::LocalOffset() {
    const engine::Clock& clock = engine::Clock::Current();
    return clock.LocalOffset(clock.UtcNow());
}

DateTime DateTime::AddSeconds(double seconds) const {
    // The step is rounded to whole ticks and added as an integer: a double holds
    // today's tick count only to about 100 ticks, so "a day ago" could land a
    // few microseconds late and a reward due now would read as not yet due.
    const double step = seconds * double(kTicksPerSecond);
    // These rough comparisons in double come first so that a huge step never reaches the integer
    // rounding and addition; the exact ones below settle the values near the limits.
    if (double(ticks_) + step <= 0) return MinValue();
    if (double(ticks_) + step >= double(kMaxTicks)) return DateTime(kMaxTicks);
    const std::int64_t ticks = ticks_ + std::int64_t(std::llround(step));
    if (ticks <= 0) return MinValue();
    if (ticks >= kMaxTicks) return DateTime(kMaxTicks);
    return DateTime(ticks);
}

// The subtraction is done in integers, so close times keep full precision. The result is negative
// when other is later.
double DateTime::SecondsSince(DateTime other) const { return double(ticks_ - other.ticks_) / double(kTicksPerSecond); }

int DateTime::Year() const { return CivilFromDays(ticks_ / kTicksPerDay).y; }
int DateTime::Month() const { return int(CivilFromDays(ticks_ / kTicksPerDay).m); }
int DateTime::Day() const { return int(CivilFromDays(ticks_ / kTicksPerDay).d); }
// The remainders give the right time of day only for a tick count that is not negative.
int DateTime::Hour() const { return int(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return int(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int DateTime::Second() const { return int(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond); }

// Fractions of a second are cut off, so parsing the text back can give a slightly earlier time.
// The "Z" makes ParseIso ignore the local offset.
std::string DateTime::ToIso8601() const {
    const Civil date = CivilFromDays(ticks_ / kTicksPerDay);
    char buf[48];  // room for any int year, so the text is never cut
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", date.y, date.m, date.d, Hour(), Minute(),
                  Second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, std::chrono::seconds localOffset) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty() || text.size() > 64) return std::nullopt;
    // The ISO form goes first, and its refusal is not final: "2026-12-27 2:30 PM" fails there on
    // the designator and the device form reads it as 14:30.
    if (auto iso = ParseIso(text, localOffset.count())) return iso;
    return ParseDeviceForm(text, localOffset.count());
}

std::optional<DateTime> DateTime::Parse(std::string_view text) { return Parse(text, LocalOffset()); }
