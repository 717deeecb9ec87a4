/*
 * Moves integer values through three sets: a valid reply lands in fetched_, Activate turns that
 * into active_ and writes it to the settings, and GetInt looks in active_ before defaults_. The
 * constructor reloads the stored set, so earlier values are readable before a fetch. ParseReply
 * checks both ways in, the network and the store. A fetch by itself leaves reads as they were
 * until Activate runs.
 */
#include "platform/RemoteConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Settings.h"
#include "platform/BackendAddress.h"
#include "platform/Consent.h"
#include "platform/Time.h"

namespace platform {

namespace {
constexpr std::size_t kMaxValues = 64;
constexpr std::size_t kMaxKeyLength = 64;
}  // namespace

BackendRemoteConfig::BackendRemoteConfig(engine::net::HttpClient* client, Options options, engine::Settings* store)
    : client_(client), options_(std::move(options)), store_(store) {
    if (!store_) return;
    const std::string stored = store_->GetString(kStoredKey);
    if (stored.empty()) return;
    // The store holds only the data object, as Activate dumps it, so it is wrapped as a reply to
    // pass through the same checks.
    const std::string wrapped = R"({"status":"success","data":)" + stored + "}";
    if (auto values = ParseReply(wrapped)) active_ = std::move(*values);
    else engine::Log::Warning("Remote values: the stored last values are unreadable and are ignored");
}

BackendRemoteConfig::~BackendRemoteConfig() { *alive_ = false; }

bool BackendRemoteConfig::Available() {
    return client_ && Consent::Granted() && IsAcceptableBackend(options_.base, options_.allowLoopbackHttp);
}

std::optional<RemoteConfig::Values> BackendRemoteConfig::ParseReply(const std::string& body) {
    // With exceptions turned off, broken JSON gives a discarded value, which the next line tests.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto status = json.find("status");
    if (status == json.end() || !status->is_string() || *status != "success") return std::nullopt;
    const auto data = json.find("data");
    if (data == json.end() || !data->is_object() || data->size() > kMaxValues) return std::nullopt;
    Values values;
    for (const auto& [key, value] : data->items()) {
        // One bad entry refuses the whole set: {"a": 1, "b": 2.5} yields none, not just a.
        if (key.empty() || key.size() > kMaxKeyLength || !value.is_number_integer()) return std::nullopt;
        values[key] = value.get<long long>();
    }
    return values;
}

void BackendRemoteConfig::Fetch(std::function<void(bool ok)> done) {
    if (!Available()) {
        info_.status = FetchStatus::Failure;
        info_.failure = FetchFailure::Error;
        if (done) done(false);
        return;
    }
    // A second call during a fetch gets false at once; the first request goes on and reports to
    // its own callback.
    if (info_.status == FetchStatus::Pending) {
        if (done) done(false);
        return;
    }
    info_.status = FetchStatus::Pending;
    engine::net::HttpRequest request;
    request.method = "GET";
    request.url = options_.base + options_.path;
    request.followRedirects = false;
    request.connectTimeout = options_.timeout;
    request.totalTimeout = options_.timeout;
    request.maxBodyBytes = 64u << 10;
    request.secretUrl = true;  // the backend address is a setting that stays out of the log
    std::weak_ptr<bool> alive = alive_;
    client_->Send(std::move(request), [this, alive, done = std::move(done)](const engine::net::HttpResponse& r) {
        // The reply can come after this object is destroyed. alive_ holds the only strong
        // reference, so the weak one has expired by then and no member is touched.
        if (alive.expired()) return;
        std::optional<Values> values;
        if (r.Finished() && r.status == 429) {
            info_.status = FetchStatus::Failure;
            info_.failure = FetchFailure::Throttled;
            int wait = 60;
            try {
                // A missing or non-numeric header makes stoi throw and leaves the wait at 60
                // seconds; 0 becomes 1 and 100000 becomes 86400.
                wait = std::clamp(std::stoi(r.Header("Retry-After")), 1, 86400);
            } catch (...) {}
            info_.throttledUntil = IsoTime(std::chrono::system_clock::now() + std::chrono::seconds(wait));
        } else if (r.Finished() && r.status == 200 && (values = ParseReply(r.body))) {
            fetched_ = std::move(values);
            info_.status = FetchStatus::Success;
            info_.failure = FetchFailure::None;
            info_.fetchTime = IsoTime(std::chrono::system_clock::now());
        } else {
            // An unfinished request fails without this warning, since it brought no reply to
            // refuse. Either way, a set fetched earlier and not yet activated stays in fetched_.
            if (r.Finished())
                engine::Log::Warning("Remote values: the reply (status " + std::to_string(r.status) +
                                     ") is not a set of values and is refused");
            info_.status = FetchStatus::Failure;
            info_.failure = FetchFailure::Error;
        }
        if (done) done(info_.status == FetchStatus::Success);
    });
}

void BackendRemoteConfig::Activate(std::function<void(bool changed)> done) {
    bool changed = false;
    if (fetched_) {
        // Compared before the move empties the fetched set. Equal sets report false but are still
        // stored.
        changed = *fetched_ != active_;
        active_ = std::move(*fetched_);
        // A moved-from optional still counts as filled; without the reset, a second Activate would
        // replace the active values with the leftovers.
        fetched_.reset();
        if (store_) store_->SetString(kStoredKey, nlohmann::json(active_).dump());
    }
    if (done) done(changed);
}

// The active set is replaced whole, so a key the newest set lacks falls back to its default, and a
// key in neither gives none.
std::optional<long long> BackendRemoteConfig::GetInt(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

}  // namespace platform

namespace platform {

// Lets a caller tell a value that came from the backend from a mere default, which GetInt does not
// show.
std::optional<long long> BackendRemoteConfig::GetActive(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    return std::nullopt;
}

}  // namespace platform
