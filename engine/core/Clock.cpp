#include "engine/core/Clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {
std::shared_ptr<Clock>& Slot() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (long long)era * 146097 + (long long)doe - 719468;
}
}  // namespace

std::chrono::seconds Clock::LocalOffset(TimePoint at) const {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

Clock& Clock::Current() { return *Slot(); }

void Clock::Set(std::shared_ptr<Clock> clock) {
    Slot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::optional<TimePoint> Clock::ParseIso8601(std::string_view text) {
    std::string s(text);
    int y, mo, d, h = 0, mi = 0, n = 0;
    double sec = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) != 3) return std::nullopt;
    size_t pos = size_t(n);
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
        int m2 = 0;
        if (std::sscanf(s.c_str() + pos + 1, "%2d:%2d%n", &h, &mi, &m2) != 2) return std::nullopt;
        pos += 1 + size_t(m2);
        if (pos < s.size() && s[pos] == ':') {
            int m3 = 0;
            if (std::sscanf(s.c_str() + pos + 1, "%lf%n", &sec, &m3) != 1) return std::nullopt;
            pos += 1 + size_t(m3);
        }
    }
    long offsetSeconds = 0;
    if (pos < s.size()) {
        if (s[pos] == 'Z' && pos + 1 == s.size()) {
        } else if (s[pos] == '+' || s[pos] == '-') {
            int oh = 0, om = 0;
            if (std::sscanf(s.c_str() + pos + 1, "%2d:%2d", &oh, &om) < 1) return std::nullopt;
            offsetSeconds = (oh * 3600L + om * 60L) * (s[pos] == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec < 0 || sec >= 61) return std::nullopt;
    long long days = DaysFromCivil(y, unsigned(mo), unsigned(d));
    auto micros = std::chrono::microseconds((long long)std::llround(sec * 1e6));
    auto tp = TimePoint(std::chrono::seconds(days * 86400 + h * 3600LL + mi * 60LL - offsetSeconds));
    return tp + std::chrono::duration_cast<TimePoint::duration>(micros);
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
