#pragma once
// A web request reads a file path (plain or file://) or an http(s):// address
// and reports the bytes, or an error flag with a message. It completes through
// the HTTP client's main-thread pump, like every request: files are read on a
// worker too. The state changes only inside the pump, so a routine can simply
// wait until IsDone().
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine::net {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Callback = std::function<void(WebRequest&)>;

    static std::shared_ptr<WebRequest> Get(std::string address);
    static std::shared_ptr<WebRequest> Post(std::string address, std::string body,
                                            std::string contentType = "application/json; charset=UTF-8");

    WebRequest& SetHeader(std::string name, std::string value, bool secret = false);
    WebRequest& SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    WebRequest& SetMaxBytes(std::size_t maxBytes);
    WebRequest& SetSecretAddress(bool secret);  // logs show the scheme and host only

    // Starts it; `done` (optional) runs on the main thread inside a later pump.
    // A request is sent once; a second Send is refused with a log line.
    void Send(HttpClient& client, Callback done = {});
    // Aborts an http(s) transfer under way; it completes as a network error.
    void Abort();

    const std::string& Address() const { return address_; }
    bool IsDone() const { return done_; }
    // Any failure: no reply or file, or an HTTP status outside 200-299.
    bool IsError() const { return networkError_ || httpError_; }
    bool IsNetworkError() const { return networkError_; }  // nothing was received
    bool IsHttpError() const { return httpError_; }        // a reply came with a failing status
    const std::string& Error() const { return error_; }
    RequestState State() const { return state_; }
    int Status() const { return status_; }  // 0 for files and transport failures
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const { return headers_; }

    // The local path an address names: "file://" removed (and %XX decoded),
    // a plain path as it is; nullopt for web addresses and other schemes.
    static std::optional<std::string> LocalPath(std::string_view address);

private:
    WebRequest() = default;
    void _Complete(RequestState state, int status, std::vector<std::uint8_t> bytes, std::string error);

    std::string address_;
    HttpRequest request_;
    Callback callback_;
    HttpClient* client_ = nullptr;
    RequestId id_;
    bool sent_ = false;
    bool done_ = false;
    bool networkError_ = false;
    bool httpError_ = false;
    RequestState state_ = RequestState::Error;
    int status_ = 0;
    std::string error_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace engine::net
