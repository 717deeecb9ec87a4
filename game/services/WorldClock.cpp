/*
 * Obtains a UTC time over HTTP and extrapolates it with the device clock. Awake starts the _Fetch
 * routine when a host is set; the routine repeats the request until a reply parses or the attempts
 * run out. A good reply fills timeStamp and fetchedTime together and then sets timeFetched, which
 * GetWorldTime checks before using the pair.
 */
#include "game/services/WorldClock.h"

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/services/LogText.h"

WorldClock* WorldClock::instance = nullptr;

namespace {

constexpr const char* kTimePath = "/api/json/utc/now";

// Decimal digits text[pos, pos + n); -1 when any is not a digit.
int Digits(std::string_view text, std::size_t pos, std::size_t n) {
    // The caller must make sure that pos + n lies within the text, as the characters are indexed
    // unchecked. "07" gives 7, "7:" gives -1.
    int value = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The result of one request, filled by the completion and polled by the waiting routine.
struct Exchange {
    bool done = false;
    bool ok = false;
    std::string body;
};

}  // namespace

std::string WorldClock::HostFromEnvironment() {
    const char* value = std::getenv("TRENCHWORK_TIME_HOST");
    // A std::string must not be built from a null pointer, so an unset variable becomes an empty
    // host, which Awake takes as "do not ask".
    return value ? std::string(value) : std::string();
}

void WorldClock::Awake() {
    instance = this;
    if (host.empty()) {
        engine::Log::Debug("World time: no time service set");
        return;
    }
    StartRoutine(_Fetch());
}

void WorldClock::OnDestroy() {
    // Leaves the pointer alone when a later clock has already registered itself.
    if (instance == this) instance = nullptr;
}

engine::net::HttpClient* WorldClock::_Http() const {
    if (http) return http;
    if (auto* app = engine::Application::Current()) return &app->http();
    return nullptr;
}

engine::TimePoint WorldClock::GetWorldTime() const {
    if (!timeFetched) return engine::TimePoint::min();
    // Only the difference of two device readings counts, so a constant error of the device clock
    // cancels out. With a stamp of 14:07 read when the device showed 13:00, a device time of 13:10
    // gives 14:17.
    return timeStamp + (engine::Clock::Current().UtcNow() - fetchedTime);
}

std::optional<engine::TimePoint> WorldClock::ParseCurrentDateTime(std::string_view text, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    // The minute field ends at index 15, so 16 characters keep every Digits call below inside the
    // text.
    if (text.size() < 16) return refuse("shorter than a date and time");
    // Fields are taken from fixed columns and anything after the minutes is ignored:
    // "2024-03-05T14:07:33Z" gives 14:07:00.
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || hour > 23 || minute > 59)
        return refuse("not a date and time");
    // Outside these years the time point (nanoseconds since 1970) would overflow.
    if (year < kFirstYear || year > kLastYear) return refuse("the year is outside 1678 to 2261");
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Catches what the digit check lets through, such as month 13 or 30 February.
    if (!date.ok()) return refuse("no such day");
    return engine::TimePoint(std::chrono::sys_days(date)) + std::chrono::hours(hour) + std::chrono::minutes(minute);
}

engine::Routine WorldClock::_Fetch() {
    // A host that already names a scheme is kept as it is; otherwise plain HTTP is put in front.
    const std::string address = (host.find("://") == std::string::npos ? "http://" + host : host) + kTimePath;
    while (!timeFetched && attempts < maxAttempts) {
        ++attempts;
        engine::net::HttpClient* client = _Http();
        // Having no client ends the routine at once, without a retry, and the world time stays
        // unset.
        if (!client) co_return;
        // Shared with the completion, which may come after this routine is gone.
        auto exchange = std::make_shared<Exchange>();
        engine::net::HttpRequest request;
        request.url = address;
        request.maxBodyBytes = 64u << 10;
        request.totalTimeout = std::chrono::seconds(30);
        // Plain HTTP: a redirect could send the request anywhere; only the service's own reply counts.
        request.followRedirects = false;
        client->Send(std::move(request), [exchange](const engine::net::HttpResponse& response) {
            exchange->done = true;
            exchange->ok = response.Finished() && response.status >= 200 && response.status < 300;
            exchange->body = response.body;
        });
        auto wait = engine::WaitUntil([exchange] { return exchange->done; });
        co_await std::move(wait);

        if (exchange->ok) {
            // With exceptions turned off, malformed JSON yields a discarded value. That is no
            // object, so it takes the same refusal path as a reply without the field.
            const auto parsed = nlohmann::json::parse(exchange->body, nullptr, false);
            const auto it = parsed.is_object() ? parsed.find("currentDateTime") : parsed.end();
            std::optional<engine::TimePoint> stamp;
            std::string why = "no text \"currentDateTime\"";
            if (parsed.is_object() && it != parsed.end() && it->is_string())
                stamp = ParseCurrentDateTime(it->get<std::string>(), &why);
            if (stamp) {
                engine::Log::Info("world time fetched!");
                engine::Log::Info(ForLog(it->get<std::string>(), 64));  // outside text: bounded, escaped
                timeStamp = *stamp;
                fetchedTime = engine::Clock::Current().UtcNow();
                timeFetched = true;
                co_return;
            }
            engine::Log::Warning("World time: the reply is refused: " + why);
        }
        // Tested before the delay, so the last failed attempt ends without another wait. Transport
        // errors, statuses outside 2xx and refused replies all count as attempts.
        if (attempts >= maxAttempts) {
            engine::Log::Warning("World time: giving up");
            co_return;
        }
        co_await engine::WaitForSeconds(retryDelay);
    }
}
