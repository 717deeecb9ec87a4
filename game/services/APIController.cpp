#include "game/services/APIController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/ImageData.h"
#include "engine/net/HttpClient.h"
#include "game/data/BuildConfig.h"
#include "game/data/IOResponse.h"
#include "game/storage/LocalStore.h"

APIController* APIController::instance = nullptr;

namespace {

constexpr const char* kPingPath = "/ping";
constexpr std::size_t kMaxReplyBytes = 4u << 20;

// The text a GET header carries for a data value.
std::string HeaderText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace

APIController::Options APIController::Options::FromEnvironment() {
    Options o;
    const char* on = std::getenv("TRENCHWORK_API_ENABLED");
    o.enabled = BuildConfig::inHouseServerEnabled || (on && std::string(on) == "1");
    o.apiPath = BuildConfig::apiPath();
    return o;
}

void APIController::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    cachedTextures.clear();
    RegisterInvokable("PingServer", [this] { PingServer(); });
    InvokeRepeating("PingServer", 5.0, serverPingRepeatRate);
    gameObject()->DontDestroyOnLoad();
    if (LocalStore::instance)
        LocalStore::instance->hooks.apiPost = [](const std::string& path, const Json& body) {
            if (instance) instance->Post(path, body, nullptr);
        };
}

void APIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void APIController::Post(const std::string& path, const Json& data, Callback callback) {
    API(path, data, std::move(callback), true);
}

void APIController::Get(const std::string& path, const Json& data, Callback callback) {
    API(path, data, std::move(callback), false);
}

void APIController::PingServer() { Get(kPingPath, Json(), [](const Data::IOResponse&) {}); }

void APIController::PostLeaderboard() {
    LocalStore* store = LocalStore::instance;
    if (!store || store->user.id.empty()) return;
    Json data = Json::object();
    data["uid"] = store->user.id;
    data["score"] = store->xp();
    Post("/leaderboard/post_score", data, [](const Data::IOResponse&) {});
}

std::pair<bool, std::shared_ptr<void>> APIController::TryGetTexture(const std::string& path) const {
    auto it = cachedTextures.find(path);
    if (it == cachedTextures.end()) return {false, nullptr};
    return {true, it->second};
}

engine::net::HttpClient* APIController::_Http() const {
    if (http) return http;
    if (auto* app = engine::Application::Current()) return &app->http();
    return nullptr;
}

void APIController::API(const std::string& path, const Json& data, Callback callback, bool isPost) {
    if (!options.enabled) return;
    engine::net::HttpClient* client = _Http();
    if (!client || options.apiPath.empty()) {
        static bool warned = false;
        if (!warned) engine::Log::Warning("Backend: no base address or no HTTP client; requests are dropped");
        warned = true;
        return;
    }
    const bool isPing = path == kPingPath;
    const std::string address = options.apiPath + path;

    engine::net::HttpRequest request;
    request.method = isPost ? "POST" : "GET";
    request.url = address;
    request.secretUrl = true;  // the base address is a setting that never reaches the log
    request.maxBodyBytes = kMaxReplyBytes;
    if (!data.is_null()) {
        request.SetHeader("Content-Type", "application/json; charset=UTF-8");
        if (LocalStore* store = LocalStore::instance; store && !store->user.xAuth.empty())
            request.SetHeader("x-auth", store->user.xAuth, true);
        if (isPost) {
            request.body = data.dump(-1, ' ', false, Json::error_handler_t::replace);
        } else if (data.is_object()) {
            for (const auto& [key, value] : data.items()) request.SetHeader(key, HeaderText(value));
        }
    }
    if (isPing) {
        request.connectTimeout = pingConnectTimeout;
        request.totalTimeout = pingTotalTimeout;
    } else {
        request.connectTimeout = std::chrono::seconds(static_cast<int>(connectionTimeoutTime));
    }
    client->Send(std::move(request), [path, address, callback = std::move(callback)](
                                         const engine::net::HttpResponse& response) {
        // The client may be gone by the time the reply comes.
        if (instance) instance->_OnCompleted(path, address, response, callback);
    });
}

void APIController::_OnCompleted(const std::string& path, const std::string& address,
                                 const engine::net::HttpResponse& response, const Callback& callback) {
    using engine::net::RequestState;
    if (response.state == RequestState::ConnectTimedOut || response.state == RequestState::TimedOut) {
        connectionLost = true;
        return;
    }
    if (response.state != RequestState::Finished) return;
    if (BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT)
        engine::Log::Info("Backend " + path + ":  " + std::to_string(response.status) + ", " +
                          std::to_string(response.body.size()) + " bytes");
    Data::IOResponse reply = ReadResponse(response, path);
    if (reply.texture) cachedTextures[address] = reply.texture;
    if (callback) callback(reply);
    connectionLost = false;
}

Data::IOResponse APIController::ReadResponse(const engine::net::HttpResponse& response, const std::string& path) {
    Data::IOResponse reply;
    reply.str = response.body;
    for (const auto& [name, value] : response.headers) reply.headers[name].push_back(value);
    if (response.body.empty()) return reply;

    Json parsed = Json::parse(response.body, nullptr, false);
    if (parsed.is_object()) {
        if (auto it = parsed.find("status"); it != parsed.end() && it->is_string())
            reply.success = it->get<std::string>() == "success";
        if (auto it = parsed.find("code"); it != parsed.end() && it->is_number()) {
            const double code = it->get<double>();
            if (std::isfinite(code) && code > std::numeric_limits<int>::min() - 1.0 &&
                code < std::numeric_limits<int>::max() + 1.0)
                reply.errorCode = static_cast<int>(code);  // truncated toward zero
        }
        if (auto it = parsed.find("message"); it != parsed.end() && it->is_string())
            reply.message = it->get<std::string>();
        if (auto it = parsed.find("data"); it != parsed.end() && !it->is_null())
            reply.data = std::make_shared<const Json>(std::move(*it));
        return reply;
    }
    if (auto image = engine::io::DecodeImage(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                             response.body.size())) {
        reply.texture = std::make_shared<engine::io::ImageData>(std::move(*image));
        return reply;
    }
    engine::Log::Warning("Backend " + path + ": the reply is not a JSON object; refused");
    return reply;
}
