#pragma once
// The wall clock, injectable so that fuel production, daily rewards and
// stopwatches can be tested and a test can move the date.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint UtcNow() const = 0;
    // Offset of local time from UTC at the given instant.
    virtual std::chrono::seconds LocalOffset(TimePoint at) const;

    // Local wall-clock time, expressed as a time point shifted by the offset.
    TimePoint LocalNow() const { return UtcNow() + LocalOffset(UtcNow()); }

    // The process-wide clock (the system clock unless a test or --clock set one).
    static Clock& Current();
    static void Set(std::shared_ptr<Clock> clock);  // nullptr restores the system clock

    // "2026-12-27T11:24:53Z", with an offset "+01:00", or a date alone (midnight UTC).
    // nullopt for text that is not such a date-time, for a date that does not
    // exist (2025-02-30), an offset beyond 14 hours, or an instant outside the
    // clock's range; `error` (when given) then says why.
    static std::optional<TimePoint> ParseIso8601(std::string_view text, std::string* error = nullptr);
    // The instants the clock accepts: years 1970 to 2199, so that any two of
    // them (and a stretch of game time after them) can be subtracted and added
    // without leaving the range of a time point.
    static constexpr int kFirstYear = 1970, kLastYear = 2199;
    // UTC form with a "Z" suffix.
    static std::string FormatIso8601(TimePoint t);
};

class SystemClock final : public Clock {
public:
    TimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
};

// A clock that moves only when told to; a fixed local offset.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start, std::chrono::seconds offset = std::chrono::seconds(0))
        : now_(start), offset_(offset) {}
    TimePoint UtcNow() const override { return now_; }
    std::chrono::seconds LocalOffset(TimePoint) const override { return offset_; }
    void Set(TimePoint t) { now_ = t; }
    void Advance(std::chrono::duration<double> d) {
        now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    }
    void SetOffset(std::chrono::seconds offset) { offset_ = offset; }

private:
    TimePoint now_;
    std::chrono::seconds offset_;
};

}  // namespace engine
