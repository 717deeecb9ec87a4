/*
 * Sends backend requests and turns the replies into IOResponse objects. Post and Get both go
 * through API, which checks the settings, builds the request and hands it to the HTTP client. A
 * finished reply passes through _OnCompleted to a worker that runs ReadResponse, then back to
 * _Deliver, which caches a picture, calls the callback and clears connectionLost. The late steps
 * look the component up again through instance, because it may have been destroyed while a request
 * was under way.
 */
#include "game/services/APIController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include <SDL_thread.h>
#include <arpa/inet.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/ImageData.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "game/data/BuildConfig.h"
#include "game/data/IOResponse.h"
#include "game/services/LogText.h"
#include "game/storage/LocalStore.h"
#include "platform/BackendAddress.h"

APIController* APIController::instance = nullptr;

namespace {

constexpr const char* kPingPath = "/ping";
constexpr std::size_t kMaxReplyBytes = 4u << 20;

// The text a GET header carries for a data value.
std::string HeaderText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char may hold for bytes above
    // 127, hence the unsigned parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// PNG or JPEG, the formats the picture decoder reads.
bool LooksLikePicture(const std::string& body) {
    return body.starts_with("\x89PNG\r\n\x1a\n") || body.starts_with("\xff\xd8\xff");
}

// Warns once per kind of dropped request, so a bad setting does not flood the log.
void WarnOnce(bool& warned, const std::string& text) {
    if (!warned) engine::Log::Warning(text);
    warned = true;
}

}  // namespace

APIController::Options APIController::Options::FromBuild() {
    Options o;
    o.enabled = BuildConfig::inHouseServerEnabled;
    o.apiPath = BuildConfig::apiPath();
    return o;
}

// Lowering the name first makes "X-Auth" match "x-auth"; the entries of the list must therefore
// stay in lower case.
bool APIController::IsReservedHeader(const std::string& name) {
    // The client's own headers, and those that frame the request on the wire.
    static const char* const kReserved[] = {"x-auth", "content-type",      "content-length",
                                            "host",   "transfer-encoding", "connection"};
    const std::string lower = Lower(name);
    return std::any_of(std::begin(kReserved), std::end(kReserved), [&](const char* r) { return lower == r; });
}

bool APIController::IsAcceptableBase(const std::string& address, bool allowLoopbackHttp) {
    return platform::IsAcceptableBackend(address, allowLoopbackHttp);
}

void APIController::Awake() {
    // A second client removes itself before it touches the hook or starts a ping timer, so the
    // first one keeps running undisturbed.
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    cachedTextures.clear();
    _cacheOrder.clear();
    _cacheBytes.clear();
    _cachedBytesTotal = 0;
    RegisterInvokable("PingServer", [this] { PingServer(); });
    // The first ping goes out after 5 seconds, the following ones 4 seconds apart.
    InvokeRepeating("PingServer", 5.0, serverPingRepeatRate);
    gameObject()->DontDestroyOnLoad();
    // The hook is installed only if the store exists at this point. It looks up instance at call
    // time instead of capturing this, so a call after the client is destroyed does nothing.
    if (LocalStore::instance)
        LocalStore::instance->hooks.apiPost = [](const std::string& path, const Json& body) {
            if (instance) instance->Post(path, body, nullptr);
        };
}

// The marker follows the flag every frame, so it also catches up after the
// interface is rebuilt by a scene load.
void APIController::Update() {
    if (hooks.showConnectionLost) hooks.showConnectionLost(connectionLost);
}

void APIController::OnDestroy() {
    // A duplicate that destroyed itself in Awake also ends up here and must not clear the pointer
    // to the surviving client.
    if (instance == this) instance = nullptr;
}

void APIController::Post(const std::string& path, const Json& data, Callback callback) {
    API(path, data, std::move(callback), true);
}

void APIController::Get(const std::string& path, const Json& data, Callback callback) {
    API(path, data, std::move(callback), false);
}

void APIController::PingServer() {
    // Null data keeps the ping free of content headers and of the token.
    Get(kPingPath, Json(), [](const Data::IOResponse&) {});
}

void APIController::PostLeaderboard() {
    LocalStore* store = LocalStore::instance;
    // A score without a user id is not sent.
    if (!store || store->user.id.empty()) return;
    Json data = Json::object();
    data["uid"] = store->user.id;
    data["score"] = store->xp();
    Post("/leaderboard/post_score", data, [](const Data::IOResponse&) {});
}

// The lookup key is the full address, base included, as _CacheTexture stores it. The flag tells a
// miss from a hit.
std::pair<bool, std::shared_ptr<void>> APIController::TryGetTexture(const std::string& path) const {
    auto it = cachedTextures.find(path);
    if (it == cachedTextures.end()) return {false, nullptr};
    return {true, it->second};
}

// A client set by hand wins over the application's; null makes API drop the request.
engine::net::HttpClient* APIController::_Http() const {
    if (http) return http;
    if (auto* app = engine::Application::Current()) return &app->http();
    return nullptr;
}

// Each early return below drops the request without calling the callback, so a caller can't count
// on an answer.
void APIController::API(const std::string& path, const Json& data, Callback callback, bool isPost) {
    if (!options.enabled) return;
    engine::net::HttpClient* client = _Http();
    if (!client || options.apiPath.empty()) {
        WarnOnce(_warnedNoClient, "Backend: no base address or no HTTP client; requests are dropped");
        return;
    }
    const bool loopbackHttp = options.allowLoopbackHttp || BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT;
    if (!IsAcceptableBase(options.apiPath, loopbackHttp)) {
        // The address itself is a setting that stays out of the log.
        WarnOnce(_warnedBase,
                 "Backend: the base address is not https (plain http only to a loopback address in a "
                 "development run); requests are dropped");
        return;
    }
    const bool isPing = path == kPingPath;
    const std::string address = options.apiPath + path;

    // Checked before the request is built, so a single reserved key stops the whole GET. Without
    // this, a data key could replace the token or the headers that frame the request. A POST
    // carries its data in the body and needs no such check.
    if (!isPost && data.is_object())
        for (const auto& [key, value] : data.items())
            if (IsReservedHeader(key)) {
                engine::Log::Warning("Backend " + ForLog(path) + ": the data key \"" + ForLog(key) +
                                     "\" names a header the client sets; the request is refused");
                return;
            }

    engine::net::HttpRequest request;
    request.method = isPost ? "POST" : "GET";
    request.url = address;
    request.secretUrl = true;  // the base address is a setting that never reaches the log
    request.maxBodyBytes = kMaxReplyBytes;
    request.followRedirects = false;  // a redirect would carry "x-auth" to whatever host it names
    // The token travels only with requests that have data; an empty object is enough, null is not.
    if (!data.is_null()) {
        request.SetHeader("Content-Type", "application/json; charset=UTF-8");
        if (LocalStore* store = LocalStore::instance; store && !store->user.xAuth.empty())
            request.SetHeader("x-auth", store->user.xAuth, true);
        if (isPost) {
            // With the replace handler, invalid UTF-8 in a string becomes the replacement
            // character; the default handler would throw.
            request.body = data.dump(-1, ' ', false, Json::error_handler_t::replace);
        } else if (data.is_object()) {
            for (const auto& [key, value] : data.items()) request.SetHeader(key, HeaderText(value));
        }
    }
    // Pings get their own shorter limits, 10 seconds to connect and 12 in total by default, so a
    // dead connection shows up long before the 60-second connect limit of other requests.
    if (isPing) {
        request.connectTimeout = pingConnectTimeout;
        request.totalTimeout = pingTotalTimeout;
    } else {
        request.connectTimeout = std::chrono::seconds(static_cast<int>(connectionTimeoutTime));
    }
    client->Send(std::move(request),
                 [path, address, client, callback = std::move(callback)](const engine::net::HttpResponse& response) {
                     // The client may be gone by the time the reply comes.
                     if (instance) instance->_OnCompleted(path, address, response, callback, client);
                 });
}

// Sorts the outcome. A timeout marks the connection as lost; any other unfinished state leaves the
// mark as it was. Neither calls the callback. A finished reply goes on whatever its HTTP status,
// so an error status also proves that the server answers.
void APIController::_OnCompleted(const std::string& path, const std::string& address,
                                 const engine::net::HttpResponse& response, const Callback& callback,
                                 engine::net::HttpClient* client) {
    using engine::net::RequestState;
    if (response.state == RequestState::ConnectTimedOut || response.state == RequestState::TimedOut) {
        connectionLost = true;
        return;
    }
    if (response.state != RequestState::Finished) return;
    if (response.status >= 300 && response.status < 400)
        engine::Log::Warning("Backend " + ForLog(path) + ": redirect (" + std::to_string(response.status) +
                             ") not followed");
    if (BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT)
        engine::Log::Info("Backend " + ForLog(path) + ":  " + std::to_string(response.status) + ", " +
                          std::to_string(response.body.size()) + " bytes");
    // Reading the reply (JSON or a picture) runs on a worker; the callback
    // follows on the main thread at a later pump.
    auto shared = std::make_shared<engine::net::HttpResponse>(response);
    client->Post([shared, path, address, callback]() -> std::function<void()> {
        auto reply = std::make_shared<Data::IOResponse>(ReadResponse(*shared, path));
        // The picture decoder keeps an error text per thread, which SDL frees
        // only for threads it started itself.
        SDL_TLSCleanup();
        // The returned function checks instance again, as the component may go away while the
        // worker is reading.
        return [reply, address, callback] {
            if (instance) instance->_Deliver(address, *reply, callback);
        };
    });
}

void APIController::_Deliver(const std::string& address, const Data::IOResponse& reply, const Callback& callback) {
    // The cache is filled before the callback runs, so the callback can already find the picture
    // through TryGetTexture. The cast holds because ReadResponse stores nothing but ImageData in
    // texture.
    if (reply.texture)
        _CacheTexture(address, reply.texture,
                      static_cast<const engine::io::ImageData*>(reply.texture.get())->rgba.size());
    if (callback) callback(reply);
    // Cleared last, so the callback still sees the earlier state.
    connectionLost = false;
}

// Keeps four records in step: the pictures, their order, their sizes and the byte total. Any
// change to one must be made to the others, or the limits are measured against wrong numbers.
void APIController::_CacheTexture(const std::string& address, std::shared_ptr<void> picture, std::size_t bytes) {
    // A new picture for an address replaces the earlier one, also when it is too large to keep.
    if (auto it = _cacheBytes.find(address); it != _cacheBytes.end()) {
        _cachedBytesTotal -= it->second;
        _cacheBytes.erase(it);
        if (auto at = std::find(_cacheOrder.begin(), _cacheOrder.end(), address); at != _cacheOrder.end())
            _cacheOrder.erase(at);
    }
    cachedTextures.erase(address);
    if (maxCachedTextures == 0 || bytes > maxCachedTextureBytes) return;
    // Drops the oldest pictures until the new one fits both limits. With the default 32 MiB, eight
    // pictures of 4 MiB fit exactly, and a ninth pushes out one. The loop ends with room to spare
    // for the new picture, since one larger than the whole limit was turned away above.
    while (!_cacheOrder.empty() &&
           (_cacheOrder.size() >= maxCachedTextures || _cachedBytesTotal + bytes > maxCachedTextureBytes)) {
        // The address is taken out before the pop, as the erasures below still need it.
        const std::string oldest = std::move(_cacheOrder.front());
        _cacheOrder.pop_front();
        _cachedBytesTotal -= _cacheBytes[oldest];
        _cacheBytes.erase(oldest);
        cachedTextures.erase(oldest);
    }
    cachedTextures[address] = std::move(picture);
    // A replaced picture was removed from the order above, so it counts as the newest again.
    _cacheOrder.push_back(address);
    _cacheBytes[address] = bytes;
    _cachedBytesTotal += bytes;
}

Data::IOResponse APIController::ReadResponse(const engine::net::HttpResponse& response, const std::string& path) {
    Data::IOResponse reply;
    reply.str = response.body;
    // A header name that occurs several times keeps all its values, in the order received.
    for (const auto& [name, value] : response.headers) reply.headers[name].push_back(value);
    // An empty body is no error: the reply carries just its headers and default fields, and
    // nothing is logged.
    if (response.body.empty()) return reply;

    // Exceptions are switched off, so text that isn't JSON yields a discarded value, which fails
    // the object test and falls through to the picture test.
    Json parsed = Json::parse(response.body, nullptr, false);
    if (parsed.is_object()) {
        // Each field is taken only when it has the expected type; otherwise the reply keeps its
        // default.
        if (auto it = parsed.find("status"); it != parsed.end() && it->is_string())
            reply.success = it->get<std::string>() == "success";
        if (auto it = parsed.find("code"); it != parsed.end() && it->is_number()) {
            const double code = it->get<double>();
            // Converting an out-of-range double to int is undefined, so the range is checked
            // first. The bounds are one wider than int because the fraction is cut off:
            // 2147483647.5 passes and becomes 2147483647, while 2147483648 leaves the default
            // code.
            if (std::isfinite(code) && code > std::numeric_limits<int>::min() - 1.0 &&
                code < std::numeric_limits<int>::max() + 1.0)
                reply.errorCode = static_cast<int>(code);  // truncated toward zero
        }
        if (auto it = parsed.find("message"); it != parsed.end() && it->is_string())
            reply.message = it->get<std::string>();
        // Moved out to save copying a large tree; parsed isn't read afterwards. A null "data"
        // counts as absent.
        if (auto it = parsed.find("data"); it != parsed.end() && !it->is_null())
            reply.data = std::make_shared<const Json>(std::move(*it));
        return reply;
    }
    if (LooksLikePicture(response.body))
        if (auto image = engine::io::DecodeImage(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                                 response.body.size())) {
            reply.texture = std::make_shared<engine::io::ImageData>(std::move(*image));
            return reply;
        }
    engine::Log::Warning("Backend " + ForLog(path) + ": the reply is not a JSON object; refused");
    return reply;
}
