#pragma once
// Pictures by address: a memory cache for the process and, for https
// addresses, a disk cache under the persistent data folder. A picture is
// cached and written to disk only once it has decoded; failures (no reply, a
// non-2xx status, bytes that are no picture) call back with null and leave
// nothing behind. Disk-cache files are named by a hash of the address, never
// by the address itself.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
namespace io {
struct ImageData;
}
namespace net {
class HttpClient;
}
}  // namespace engine

class IO {
public:
    using Picture = std::shared_ptr<const engine::io::ImageData>;
    using Callback = std::function<void(Picture)>;

    // Decoded pictures by address; the first one stored for an address stays.
    static std::map<std::string, Picture>& cachedTextures();

    // Where the loading routines run (start-up's `Main`) and the HTTP client
    // they use; both must outlive the requests. Set by start-up.
    static void SetRoutineHost(engine::Component* host);
    static void SetHttpClient(engine::net::HttpClient* client);

    // The cached picture at once, else a load on the routine host. Every
    // request ends in exactly one callback (a null callback is skipped).
    static void TryGetTextureFromPath(const std::string& path, Callback callback);
    static engine::Routine _LoadTexture(std::string url, Callback callback);

    // Writes the whole file, creating its folder; a failure is logged as warnings.
    static void SaveData(const std::string& path, const std::vector<std::uint8_t>& bytes);

    // <persistent data>/data/cadobjectsthumbs/<sha-256 of the address>.png
    static std::string CachePath(const std::string& url);
    // Pictures larger than this are refused.
    static constexpr std::size_t kMaxPictureBytes = 16u << 20;

private:
    static engine::Ref<engine::Component>& _host();
    static engine::net::HttpClient*& _client();
};
