#pragma once
// A date and time as ticks of 100 ns since the first moment of year 1, UTC.
// Reaches from year 1 (the "never" date of the reward timers) to year 9999,
// which a clock time point cannot.
//
// Stored form: ISO 8601 in UTC to the second ("2026-12-27T11:24:53Z"), the
// same on every device. Parse also reads ISO texts with an offset and the
// older per-device forms ("12/27/2026 11:24:53 AM", "27/12/2026 11:24:53",
// "27.12.2026 11:24:53", "2026/12/27 11:24:53"), which carry no zone and are
// taken as local time at the given offset.
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // end of year 9999

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks) {}

    static constexpr DateTime MinValue() { return DateTime(0); }
    // Year, month 1-12, day 1-31, time of day; nullopt when out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    static DateTime FromTimePoint(engine::TimePoint t);
    // Now by the engine's clock (engine::Clock::Current()).
    static DateTime UtcNow();
    static std::chrono::seconds LocalOffset();

    std::int64_t ticks() const { return ticks_; }
    bool IsMinValue() const { return ticks_ == 0; }
    engine::TimePoint ToTimePoint() const;

    DateTime AddSeconds(double seconds) const;
    // this - other, in seconds (negative when other is later).
    double SecondsSince(DateTime other) const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // "YYYY-MM-DDTHH:MM:SSZ"; fractions of a second are dropped.
    std::string ToIso8601() const;
    // Any of the forms above; nullopt for anything else (and empty text).
    static std::optional<DateTime> Parse(std::string_view text, std::chrono::seconds localOffset);
    // Parse with the engine clock's current local offset.
    static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t ticks_ = 0;
};
