#pragma once
// The client of the game's own REST backend. Requests go to the base address
// `apiPath` + path; each finished reply becomes a Data::IOResponse for the
// caller. The client pings the server every 4 s and keeps `connectionLost`
// while requests time out; each frame the interface's connection-lost marker
// follows it. Switched off (BuildConfig::inHouseServerEnabled, off in this
// game) it sends nothing and calls no callback. Neither the base address nor
// the "x-auth" token is ever logged, and the token never leaves for another
// host: the base address must be https (plain http only to a loopback
// address, in a development run or when `allowLoopbackHttp` is set) and
// redirects are not followed.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace engine::net {
class HttpClient;
struct HttpResponse;
}  // namespace engine::net

namespace Data {
class IOResponse;
}

class APIController : public engine::Component {
public:
    using Json = nlohmann::ordered_json;
    using Callback = std::function<void(const Data::IOResponse&)>;

    static constexpr double connectionTimeoutTime = 60.0;  // seconds
    static constexpr double serverPingRepeatRate = 4.0;    // seconds

    struct Options {
        bool enabled = false;  // BuildConfig::inHouseServerEnabled in the game
        std::string apiPath;   // BuildConfig::apiPath
        // Plain http to a loopback address outside a development run (tests).
        bool allowLoopbackHttp = false;
        static Options FromBuild();
    };

    // Calls out of the client, set by whoever builds the scene.
    struct Hooks {
        // Shows or hides the interface's connection-lost marker; called each frame.
        std::function<void(bool shown)> showConnectionLost;
    };

    static APIController* instance;

    // Set before the component wakes (start-up, tests).
    Options options = Options::FromBuild();
    Hooks hooks;
    engine::net::HttpClient* http = nullptr;  // the application's client when null
    std::chrono::milliseconds pingConnectTimeout{10'000};
    std::chrono::milliseconds pingTotalTimeout{12'000};
    // Bounds of the picture cache; the oldest pictures leave first.
    std::size_t maxCachedTextures = 32;
    std::size_t maxCachedTextureBytes = 32u << 20;  // decoded pixels

    std::map<std::string, std::shared_ptr<void>> cachedTextures;  // full address -> engine::io::ImageData
    bool connectionLost = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // `data` null: no body and no content headers. A GET's data keys become
    // headers; a key naming a header the client sets itself refuses the request.
    void Post(const std::string& path, const Json& data, Callback callback);
    void Get(const std::string& path, const Json& data, Callback callback);
    void PingServer();
    void PostLeaderboard();
    std::pair<bool, std::shared_ptr<void>> TryGetTexture(const std::string& path) const;

    // The reply as the callback sees it; a body that is no JSON object is
    // decoded as a picture when it is one. Anything else is refused with a log
    // line: success false, no message, code 0, no data. Safe off the main thread.
    static Data::IOResponse ReadResponse(const engine::net::HttpResponse& response, const std::string& path);

    // Header names a GET's data may not use (compared without case).
    static bool IsReservedHeader(const std::string& name);
    // Whether `address` may carry the token: https, or http to a loopback
    // address when `allowLoopbackHttp`.
    static bool IsAcceptableBase(const std::string& address, bool allowLoopbackHttp);

private:
    void API(const std::string& path, const Json& data, Callback callback, bool isPost);
    void _OnCompleted(const std::string& path, const std::string& address, const engine::net::HttpResponse& response,
                      const Callback& callback, engine::net::HttpClient* client);
    void _Deliver(const std::string& address, const Data::IOResponse& reply, const Callback& callback);
    void _CacheTexture(const std::string& address, std::shared_ptr<void> picture, std::size_t bytes);
    engine::net::HttpClient* _Http() const;

    std::deque<std::string> _cacheOrder;             // addresses, oldest first
    std::map<std::string, std::size_t> _cacheBytes;  // address -> decoded bytes
    std::size_t _cachedBytesTotal = 0;
    bool _warnedNoClient = false;
    bool _warnedBase = false;
};
