#pragma once
// Remote values: integers by key, with defaults, fetched and then activated.
// Reads give the active value: the last activated one, else the default.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Settings;
namespace net {
class HttpClient;
}
}  // namespace engine

namespace platform {

enum class FetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailure { None, Throttled, Error };

struct FetchInfo {
    FetchStatus status = FetchStatus::NoFetchYet;
    FetchFailure failure = FetchFailure::None;
    std::string fetchTime;       // UTC, ISO 8601, of the last successful fetch
    std::string throttledUntil;  // UTC, ISO 8601, when throttled
};

class RemoteConfig {
public:
    using Values = std::map<std::string, long long>;
    virtual ~RemoteConfig() = default;
    // Whether the service can be used at all (an address, the player's consent).
    virtual bool Available() = 0;
    virtual void SetDefaults(Values defaults) = 0;
    // `done` runs on the main thread with whether the fetch completed.
    virtual void Fetch(std::function<void(bool ok)> done) = 0;
    virtual const FetchInfo& LastFetch() const = 0;
    // Makes the last fetched values active; `done` (main thread) gets whether any changed.
    virtual void Activate(std::function<void(bool changed)> done) = 0;
    virtual std::optional<long long> GetInt(const std::string& key) const = 0;
    // Only an activated value (this run's or the last stored), never a default.
    virtual std::optional<long long> GetActive(const std::string& key) const = 0;
};

// Fetches the values from the game's backend: GET base + path, answered with
// {"status":"success","data":{key: integer, ...}}. A reply of another shape is
// refused whole and changes nothing. Redirects are not followed. Activated
// values are kept in the stored settings and serve as the active values of
// later runs until a new fetch is activated.
class BackendRemoteConfig : public RemoteConfig {
public:
    struct Options {
        std::string base;
        std::string path = "/remote_values";
        bool allowLoopbackHttp = false;
        std::chrono::milliseconds timeout{15'000};
    };
    static constexpr const char* kStoredKey = "remote_values_last";

    // The client and the settings (may be null) must outlive this object.
    BackendRemoteConfig(engine::net::HttpClient* client, Options options, engine::Settings* store);
    ~BackendRemoteConfig() override;

    bool Available() override;
    void SetDefaults(Values defaults) override { defaults_ = std::move(defaults); }
    void Fetch(std::function<void(bool ok)> done) override;
    const FetchInfo& LastFetch() const override { return info_; }
    void Activate(std::function<void(bool changed)> done) override;
    std::optional<long long> GetInt(const std::string& key) const override;
    std::optional<long long> GetActive(const std::string& key) const override;

    // The values of a reply body; none when the body is not of the expected shape.
    static std::optional<Values> ParseReply(const std::string& body);

private:
    engine::net::HttpClient* client_;
    Options options_;
    engine::Settings* store_;
    Values defaults_, active_;
    std::optional<Values> fetched_;
    FetchInfo info_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
