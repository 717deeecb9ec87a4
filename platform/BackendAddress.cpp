#include "platform/BackendAddress.h"

#include "engine/net/Url.h"

namespace platform {

bool IsAcceptableBackend(const std::string& base, bool allowLoopbackHttp) {
    const auto url = engine::net::ParseUrl(base);
    if (!url) return false;
    if (url->scheme == "https") return true;
    const bool loopback = url->host == "localhost" || url->host == "::1" || url->host.rfind("127.", 0) == 0;
    return allowLoopbackHttp && loopback;
}

}  // namespace platform
