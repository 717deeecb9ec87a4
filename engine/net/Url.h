#pragma once
// Web addresses as the HTTP client and web requests accept them.
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

struct Url {
    std::string scheme;  // "http" or "https"
    std::string host;    // without brackets for IPv6 literals
    int port = 0;        // the scheme's default when the address names none
    std::string target;  // path and query, always starting with "/"

    // "scheme://host[:port]" in the form the transport takes.
    std::string Origin() const;
};

// Parses an http:// or https:// address. Refuses other schemes, an empty host,
// a bad port, and any control character or space (header injection).
std::optional<Url> ParseUrl(std::string_view address);

// The address as it may appear in a log line: without user info, query or
// fragment; with `hidePath` only the scheme and host remain (addresses whose
// path segments are secrets, such as webhooks).
std::string RedactUrlForLog(std::string_view address, bool hidePath = false);

}  // namespace engine::net
