#pragma once
// The client of the game's own REST backend. Requests go to the base address
// `apiPath` + path; each finished reply becomes a Data::IOResponse for the
// caller. The client pings the server every 4 s and keeps `connectionLost`
// while requests time out. Switched off, it sends nothing and calls no
// callback. The base address and the switch are settings from the
// environment; neither the address nor the "x-auth" token is ever logged.
#include <chrono>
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

    // TRENCHWORK_API_ENABLED ("1" switches the client on; off otherwise, as
    // BuildConfig::inHouseServerEnabled) and TRENCHWORK_API_PATH (BuildConfig::apiPath).
    struct Options {
        bool enabled = false;
        std::string apiPath;
        static Options FromEnvironment();
    };

    static APIController* instance;

    // Set before the component wakes (start-up, tests).
    Options options = Options::FromEnvironment();
    engine::net::HttpClient* http = nullptr;  // the application's client when null
    std::chrono::milliseconds pingConnectTimeout{10'000};
    std::chrono::milliseconds pingTotalTimeout{12'000};

    std::map<std::string, std::shared_ptr<void>> cachedTextures;  // full address -> engine::io::ImageData
    bool connectionLost = false;

    void Awake() override;
    void OnDestroy() override;

    // `data` null: no body and no content headers.
    void Post(const std::string& path, const Json& data, Callback callback);
    void Get(const std::string& path, const Json& data, Callback callback);
    void PingServer();
    void PostLeaderboard();
    std::pair<bool, std::shared_ptr<void>> TryGetTexture(const std::string& path) const;

    // The reply as the callback sees it. A body that is not a JSON object is
    // refused with a log line: success false, no message, code 0, no data.
    static Data::IOResponse ReadResponse(const engine::net::HttpResponse& response, const std::string& path);

private:
    void API(const std::string& path, const Json& data, Callback callback, bool isPost);
    void _OnCompleted(const std::string& path, const std::string& address, const engine::net::HttpResponse& response,
                      const Callback& callback);
    engine::net::HttpClient* _Http() const;
};
