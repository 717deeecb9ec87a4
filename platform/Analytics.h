#pragma once
// Analytics services: each takes bare event names. The caller decides whether
// anything may be sent (the player's consent); Discard drops what waits.
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace engine::net {
class HttpClient;
}

namespace platform {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void LogEvent(const std::string& name) = 0;
    // Called once a frame with the real time in seconds.
    virtual void Update(double /*now*/) {}
    // Drops everything not yet sent (the player refused).
    virtual void Discard() {}
};

// Event names longer than this are cut.
constexpr std::size_t kMaxEventName = 128;

// A local event log: one JSON object per line ({"time": ..., "event": ...}).
// When the file would pass `maxBytes` it becomes `path`.1 (replacing the older
// one) and a new file starts, so the log never holds more than twice that.
class EventLogSink : public AnalyticsSink {
public:
    EventLogSink(std::string path, std::size_t maxBytes = 256u << 10);
    void LogEvent(const std::string& name) override;
    void Discard() override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::size_t maxBytes_;
};

// Posts events to the backend in batches: {"events": [{"event":..., "time":...}, ...]}
// to base + path. A failed post keeps its batch and is tried again after a
// back-off that doubles from `retryDelay` up to `maxRetryDelay`. At most
// `maxQueued` events wait; the oldest go first beyond that.
class BackendAnalyticsSink : public AnalyticsSink {
public:
    struct Options {
        std::string base;
        std::string path = "/analytics/events";
        bool allowLoopbackHttp = false;
        std::size_t batchSize = 20;
        double flushInterval = 30;  // seconds: a smaller batch goes after this long
        double retryDelay = 5;
        double maxRetryDelay = 300;
        std::size_t maxQueued = 500;
        std::chrono::milliseconds timeout{15'000};
    };
    // The client must outlive this object.
    BackendAnalyticsSink(engine::net::HttpClient* client, Options options);
    ~BackendAnalyticsSink() override;

    void LogEvent(const std::string& name) override;
    void Update(double now) override;
    void Discard() override;

    std::size_t queued() const { return queue_.size(); }
    bool inFlight() const { return inFlight_ > 0; }
    bool usable() const { return usable_; }

private:
    struct Event {
        std::string name, time;
    };
    void _Send(double now);

    engine::net::HttpClient* client_;
    Options options_;
    bool usable_ = false;
    std::deque<Event> queue_;
    std::size_t inFlight_ = 0;   // events of the batch under way (the queue's front)
    bool dropInFlight_ = false;  // discarded while under way: not tried again
    double lastFlush_ = -1;
    double retryAt_ = 0;
    double delay_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
