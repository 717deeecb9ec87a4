/*
 * Formats a time point as UTC to the whole second; gmtime_r fills a local struct, not a shared
 * one.
 */
#include "platform/Time.h"

#include <ctime>

namespace platform {

std::string IsoTime(std::chrono::system_clock::time_point t) {
    const std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace platform
