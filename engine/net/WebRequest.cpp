/*
 * Loads bytes from a local file or an http(s) address and reports them through a single completion
 * path. Get or Post builds the request, the setters adjust it, and Send picks a route: a worker
 * read for a file path, the HTTP client for a web address, or a posted error for anything else.
 * Each route ends in _Complete, which stores the outcome, marks the request done and runs the
 * callback. Settings belong before Send, which reads them as it starts.
 */
#include "engine/net/WebRequest.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/net/Url.h"

namespace engine::net {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A malformed or cut-off escape stays as typed: "a%20b" becomes "a b", while "50%" and "%zz" pass
// through unchanged.
std::string PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

struct FileResult {
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// Failure is signalled by a non-empty error, not by empty bytes, because a file of zero bytes is a
// valid result.
FileResult ReadFile(const std::string& path, std::size_t maxBytes) {
    FileResult r;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        r.error = "no such file";
        return r;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        r.error = "cannot read the file: " + ec.message();
        return r;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory; a file of
    // exactly maxBytes passes.
    if (size > maxBytes) {
        r.error = "file larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "cannot open the file";
        return r;
    }
    r.bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(r.bytes.data()), static_cast<std::streamsize>(size));
    // A short read, as when the file shrinks after its size was taken, becomes an error rather
    // than partial data.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        r.bytes.clear();
        r.error = "cannot read the file";
    }
    return r;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string address) {
    std::shared_ptr<WebRequest> r(new WebRequest());
    r->address_ = address;
    r->request_.method = "GET";
    r->request_.url = std::move(address);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string address, std::string body, std::string contentType) {
    auto r = Get(std::move(address));
    r->request_.method = "POST";
    r->request_.body = std::move(body);
    if (!contentType.empty()) r->request_.SetHeader("Content-Type", std::move(contentType));
    return r;
}

WebRequest& WebRequest::SetHeader(std::string name, std::string value, bool secret) {
    request_.SetHeader(std::move(name), std::move(value), secret);
    return *this;
}

WebRequest& WebRequest::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    request_.connectTimeout = connect;
    request_.totalTimeout = total;
    return *this;
}

WebRequest& WebRequest::SetMaxBytes(std::size_t maxBytes) {
    request_.maxBodyBytes = maxBytes;
    return *this;
}

WebRequest& WebRequest::SetSecretAddress(bool secret) {
    request_.secretUrl = secret;
    return *this;
}

std::optional<std::string> WebRequest::LocalPath(std::string_view address) {
    constexpr std::string_view kFile = "file://";
    if (address.size() >= kFile.size()) {
        std::string prefix(address.substr(0, kFile.size()));
        // The scheme matches in either case. The cast is needed because std::tolower is undefined
        // for negative char values.
        for (auto& c : prefix) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (prefix == kFile) {
            std::string_view rest = address.substr(kFile.size());
            if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
            if (rest.empty()) return std::nullopt;
            return PercentDecode(rest);
        }
    }
    if (address.empty() || address.find("://") != std::string_view::npos) return std::nullopt;
    return std::string(address);
}

void WebRequest::Send(HttpClient& client, Callback done) {
    if (sent_) {
        Log::Warning("web request sent twice: " + RedactUrlForLog(address_, request_.secretUrl));
        return;
    }
    sent_ = true;
    client_ = &client;
    callback_ = std::move(done);
    // The lambdas below capture this pointer, which keeps the request alive until it completes
    // even if the caller drops its own.
    auto self = shared_from_this();

    if (auto path = LocalPath(address_)) {
        std::size_t maxBytes = request_.maxBodyBytes;
        // The outer lambda works on captured copies and leaves the request's members alone; the
        // inner one it returns applies the result in the pump.
        client.Post([self, path = *path, maxBytes]() -> std::function<void()> {
            auto result = std::make_shared<FileResult>(ReadFile(path, maxBytes));
            return [self, result] {
                // Read into a local first: the call below moves the error string, and the
                // evaluation order of arguments is unspecified.
                bool failed = !result->error.empty();
                self->_Complete(failed ? RequestState::Error : RequestState::Finished, 0, std::move(result->bytes),
                                std::move(result->error));
            };
        });
        return;
    }
    if (!ParseUrl(address_)) {
        // Refused at once, but still delivered by the pump like any completion.
        client.Post([self]() -> std::function<void()> {
            return [self] { self->_Complete(RequestState::Error, 0, {}, "unsupported address"); };
        });
        return;
    }
    id_ = client.Send(request_, [self](const HttpResponse& r) {
        self->headers_ = r.headers;
        self->_Complete(r.state, r.status, std::vector<std::uint8_t>(r.body.begin(), r.body.end()), r.error);
    });
    // An unset id counts as a refusal. Without this posted error the request would never become
    // done, and a routine waiting on IsDone() would hang.
    if (!id_) {
        client.Post([self]() -> std::function<void()> {
            return [self] { self->_Complete(RequestState::Error, 0, {}, "the HTTP client is shut down"); };
        });
    }
}

void WebRequest::Abort() {
    // Only the web route sets id_, so for a file read this does nothing and the read runs to its
    // end.
    if (client_ && id_ && !done_) client_->Abort(id_);
}

void WebRequest::_Complete(RequestState state, int status, std::vector<std::uint8_t> bytes, std::string error) {
    state_ = state;
    status_ = status;
    networkError_ = state != RequestState::Finished;
    // Status 0 is exempt because files finish with it. A finished 404 sets httpError_ alone and,
    // if no message came, gets "HTTP status 404".
    httpError_ = state == RequestState::Finished && status != 0 && (status < 200 || status > 299);
    if (httpError_ && error.empty()) error = "HTTP status " + std::to_string(status);
    error_ = std::move(error);
    bytes_ = std::move(bytes);
    done_ = true;
    client_ = nullptr;
    if (callback_) {
        // Runs last, so the callback sees the final state. Moving it to a local empties the member
        // first and releases whatever it captured on return.
        auto cb = std::move(callback_);
        callback_ = {};
        cb(*this);
    }
}

}  // namespace engine::net
