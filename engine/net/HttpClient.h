#pragma once
// HTTP(S) client. Requests run on a small pool of worker threads; their
// completions are queued and handed to the callbacks on the main thread only
// inside PumpCompletions(), which the engine calls once per frame
// (FrameStage::Network, see NetworkSystem). Certificates are verified for
// https. Header values marked secret, and always "Authorization" and
// "x-auth", never reach the log; nor do query strings.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

enum class RequestState { Finished, Error, Aborted, ConnectTimedOut, TimedOut };
const char* ToString(RequestState state);

struct HttpHeader {
    std::string name;
    std::string value;
    bool secret = false;  // never logged ("Authorization" and "x-auth" always count as secret)
};

// True for headers whose value must never be logged.
bool IsSecretHeader(const HttpHeader& header);

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{60'000};  // from the start of the transfer to its last byte
    std::size_t maxBodyBytes = 32u << 20;            // a larger reply is an Error
    bool followRedirects = true;
    bool secretUrl = false;  // the address's path is secret too: logs show only scheme and host

    HttpRequest& SetHeader(std::string name, std::string value, bool secret = false);
};

struct HttpResponse {
    RequestState state = RequestState::Error;
    int status = 0;  // HTTP status code; 0 when no reply arrived
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order received
    std::string error;                                         // why, when not Finished

    bool Finished() const { return state == RequestState::Finished; }
    // First value of a header, names compared without case; empty when absent.
    std::string Header(std::string_view name) const;
};

// Names one request. Ids are never reused, so a stale id aborts nothing.
struct RequestId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RequestId, RequestId) = default;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    // Work for a worker thread; returns what to run on the main thread at the next pump.
    using Task = std::function<std::function<void()>()>;

    struct Options {
        int workers = 4;
        std::string caCertFile;  // extra trust anchors (PEM); the system store otherwise
    };

    HttpClient();
    explicit HttpClient(Options options);
    // Shutdown(): aborts what is under way and joins the workers.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; `callback` runs on the main thread inside a later
    // PumpCompletions(). A request that cannot be sent (bad address, bad
    // header) completes with Error the same way.
    RequestId Send(HttpRequest request, Callback callback);

    // Aborts a request that has not been delivered yet: its callback runs at a
    // later pump with Aborted. False when the id is unknown or already delivered.
    bool Abort(RequestId id);

    // Runs `task` on a worker; the function it returns runs inside a later pump.
    void Post(Task task);

    // Delivers every completion queued so far, in order. Main thread only.
    // Callbacks may send new requests; those deliver at a later pump.
    std::size_t PumpCompletions();

    // Blocks until at least one completion waits for the pump, or `timeout`
    // passes. For tests and tools that run no frame loop.
    bool WaitForCompletion(std::chrono::milliseconds timeout);

    // Requests and tasks started and not yet delivered.
    std::size_t Outstanding() const;

    // Aborts everything under way, joins the workers and drops undelivered
    // completions (their callbacks never run). Called by the destructor.
    void Shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
