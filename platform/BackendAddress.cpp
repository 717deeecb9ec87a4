/*
 * Judges a backend's base address by its parsed scheme and the literal form of its host, without
 * any name lookup.
 */
#include "platform/BackendAddress.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "engine/net/Url.h"

namespace platform {

bool IsLoopbackAddress(const std::string& host) {
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    return false;
}

bool IsAcceptableBackend(const std::string& base, bool allowLoopbackHttp) {
    const auto url = engine::net::ParseUrl(base);
    if (!url) return false;
    if (url->scheme == "https") return true;
    return allowLoopbackHttp && IsLoopbackAddress(url->host);
}

}  // namespace platform
