/*
 * Takes event names and either appends them to a local file or queues them for posting to the
 * backend. The file sink writes at once. The backend sink only queues in LogEvent; Update, called
 * each frame, decides when a batch goes out and _Send posts it. One batch is under way at a time,
 * and its events stay at the front of the queue until the reply settles them.
 */
#include "platform/Analytics.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "platform/BackendAddress.h"
#include "platform/Time.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
std::string Bounded(const std::string& name) { return name.substr(0, std::min(name.size(), kMaxEventName)); }
}  // namespace

EventLogSink::EventLogSink(std::string path, std::size_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

void EventLogSink::LogEvent(const std::string& name) {
    nlohmann::json entry = {{"time", IsoTime(std::chrono::system_clock::now())}, {"event", Bounded(name)}};
    // Cutting a name at 128 bytes can split a UTF-8 character; the replace handler substitutes bad
    // bytes where dump would otherwise throw.
    const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::error_code ec;
    if (const fs::path parent = fs::path(path_).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    // A log that doesn't exist yet sets ec, which skips the rotation below.
    const auto size = fs::file_size(path_, ec);
    // With the default limit of 262144 bytes, a file of 262100 and a line of 60 would reach
    // 262160, so the file is moved aside first. If the move fails the file is deleted, which keeps
    // the size bounded.
    if (!ec && size + line.size() > maxBytes_) {
        fs::rename(path_, path_ + ".1", ec);
        if (ec) fs::remove(path_, ec);
    }
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    if (!out) {
        engine::Log::Warning("Analytics: the event log cannot be written");
        return;
    }
    out << line;
}

void EventLogSink::Discard() {
    std::error_code ec;
    fs::remove(path_, ec);
    fs::remove(path_ + ".1", ec);
}

BackendAnalyticsSink::BackendAnalyticsSink(engine::net::HttpClient* client, Options options)
    : client_(client), options_(std::move(options)) {
    usable_ = client_ && IsAcceptableBackend(options_.base, options_.allowLoopbackHttp);
    // A batch size of 0 would send empty batches, so at least one event goes in each.
    options_.batchSize = std::max<std::size_t>(1, options_.batchSize);
    delay_ = options_.retryDelay;
}

BackendAnalyticsSink::~BackendAnalyticsSink() { *alive_ = false; }

void BackendAnalyticsSink::LogEvent(const std::string& name) {
    if (!usable_) return;
    // With 500 allowed and 20 under way, the 501st event pushes out the one at index 20, the
    // oldest still waiting.
    queue_.push_back({Bounded(name), IsoTime(std::chrono::system_clock::now())});
    // Beyond the bound the oldest waiting event goes, never one under way.
    while (queue_.size() > std::max(options_.maxQueued, inFlight_ + 1)) queue_.erase(queue_.begin() + long(inFlight_));
}

void BackendAnalyticsSink::Update(double now) {
    if (!usable_ || inFlight_ || queue_.empty() || now < retryAt_) return;
    // The first event starts the interval: seen at 100 s, a small batch leaves at 130 s by
    // default.
    if (lastFlush_ < 0) lastFlush_ = now;
    if (queue_.size() >= options_.batchSize || now - lastFlush_ >= options_.flushInterval) _Send(now);
}

void BackendAnalyticsSink::_Send(double now) {
    lastFlush_ = now;
    inFlight_ = std::min(queue_.size(), options_.batchSize);
    nlohmann::json events = nlohmann::json::array();
    for (std::size_t i = 0; i < inFlight_; ++i) events.push_back({{"event", queue_[i].name}, {"time", queue_[i].time}});
    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = options_.base + options_.path;
    // Only the base address was checked, so a redirect to some other address isn't followed.
    request.followRedirects = false;
    request.secretUrl = true;
    request.connectTimeout = options_.timeout;
    request.totalTimeout = options_.timeout;
    request.maxBodyBytes = 64u << 10;
    request.SetHeader("Content-Type", "application/json; charset=UTF-8");
    request.body = nlohmann::json{{"events", events}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::weak_ptr<bool> alive = alive_;
    client_->Send(std::move(request), [this, alive, now](const engine::net::HttpResponse& r) {
        // The reply can arrive after the sink is destroyed; the weak pointer has then expired and
        // no member may be touched.
        if (alive.expired()) return;
        const std::size_t sent = inFlight_;
        inFlight_ = 0;
        if (dropInFlight_ || (r.Finished() && r.status >= 200 && r.status < 300)) {
            dropInFlight_ = false;
            // Erasing by count is right because new events join at the back, and trimming and
            // Discard leave the front alone.
            queue_.erase(queue_.begin(), queue_.begin() + long(std::min(sent, queue_.size())));
            delay_ = options_.retryDelay;
            retryAt_ = 0;
            return;
        }
        engine::Log::Warning("Analytics: a batch of " + std::to_string(sent) + " events was not taken (" +
                             (r.Finished() ? "status " + std::to_string(r.status) : std::string(ToString(r.state))) +
                             "); it is tried again later");
        retryAt_ = now + delay_;
        // By default the delays run 5, 10, 20 and so on to 160, then stay at 300; a success resets
        // them to 5.
        delay_ = std::min(delay_ * 2, options_.maxRetryDelay);
    });
}

void BackendAnalyticsSink::Discard() {
    // The batch under way cannot be called back; what waits behind it goes.
    queue_.erase(queue_.begin() + long(std::min(inFlight_, queue_.size())), queue_.end());
    dropInFlight_ = inFlight_ > 0;
}

}  // namespace platform
