#pragma once
// Asks a public time service for the current UTC time once, then keeps it:
// GetWorldTime() is that time advanced by the device's UTC clock since. The
// service's host is the setting TRENCHWORK_TIME_HOST ("host[:port]", plain
// HTTP unless a scheme is given); without it nothing is asked. Redirects are
// not followed.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"

namespace engine::net {
class HttpClient;
}

class WorldClock : public engine::Component {
public:
    static constexpr int maxAttempts = 10000;
    static constexpr double retryDelay = 5.0;  // seconds of game time between attempts

    static WorldClock* instance;

    // Set before the component wakes (start-up, tests).
    std::string host = HostFromEnvironment();
    engine::net::HttpClient* http = nullptr;  // the application's client when null

    bool timeFetched = false;
    engine::TimePoint timeStamp{};    // the service's UTC time, to the minute
    engine::TimePoint fetchedTime{};  // the device's UTC clock when it was read
    int attempts = 0;

    void Awake() override;
    void OnDestroy() override;

    // The smallest time point while nothing was read.
    engine::TimePoint GetWorldTime() const;

    // The years a reply may name: the range of the time point.
    static constexpr int kFirstYear = 1678, kLastYear = 2261;

    // "YYYY-MM-DDTHH:MM..." -> that minute (UTC, 0 seconds); nullopt (and the
    // reason in `why`) when the text is shorter than 16 characters, the fields
    // are no valid date and time or the year lies outside kFirstYear..kLastYear.
    static std::optional<engine::TimePoint> ParseCurrentDateTime(std::string_view text, std::string* why = nullptr);
    static std::string HostFromEnvironment();

private:
    engine::Routine _Fetch();
    engine::net::HttpClient* _Http() const;
};
