/*
 * Splits http and https addresses into their parts, joins scheme, host and port back into an
 * origin, and shortens addresses for log lines. Parsing is strict and yields nothing on the first
 * rule broken, whereas the log form accepts any text and only cuts pieces out, so it also works on
 * addresses the parser refuses.
 */
#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>

namespace engine::net {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Bytes from 0x80 up pass, so raw UTF-8 is not refused here.
bool HasControlOrSpace(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

}  // namespace

std::string Url::Origin() const {
    std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return scheme + "://" + h + ":" + std::to_string(port);
}

std::optional<Url> ParseUrl(std::string_view address) {
    if (address.empty() || HasControlOrSpace(address)) return std::nullopt;
    auto sep = address.find("://");
    if (sep == std::string_view::npos) return std::nullopt;
    Url url;
    url.scheme = Lower(address.substr(0, sep));
    if (url.scheme == "http") url.port = 80;
    else if (url.scheme == "https") url.port = 443;
    else return std::nullopt;

    std::string_view rest = address.substr(sep + 3);
    auto targetStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, targetStart);
    std::string_view target = targetStart == std::string_view::npos ? std::string_view{} : rest.substr(targetStart);
    if (auto at = authority.rfind('@'); at != std::string_view::npos) return std::nullopt;  // no user info

    std::string_view hostPart = authority;
    std::string_view portPart;
    // Brackets are handled first because the colons inside them would otherwise be taken for the
    // port separator.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        hostPart = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portPart = after.substr(1);
            if (portPart.empty()) return std::nullopt;
        }
    } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        // Splitting at the first colon leaves any further colon in the port text, where the digit
        // check refuses it.
        hostPart = authority.substr(0, colon);
        portPart = authority.substr(colon + 1);
        if (portPart.empty()) return std::nullopt;
    }
    if (hostPart.empty()) return std::nullopt;
    if (!portPart.empty()) {
        // Five digits at most keep std::stoi far from overflow; 99999 still converts and then
        // fails the range check.
        if (portPart.size() > 5 ||
            !std::all_of(portPart.begin(), portPart.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        int port = std::stoi(std::string(portPart));
        if (port < 1 || port > 65535) return std::nullopt;
        url.port = port;
    }
    url.host = Lower(hostPart);
    // The fragment never goes on the wire.
    if (auto hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);
    url.target = target.empty() ? "/" : std::string(target);
    if (url.target.front() == '?') url.target.insert(url.target.begin(), '/');
    return url;
}

std::string RedactUrlForLog(std::string_view address, bool hidePath) {
    auto sep = address.find("://");
    if (sep == std::string_view::npos) {
        // Not a web address (a file path): shown without anything after '?'.
        return std::string(address.substr(0, address.find_first_of("?#")));
    }
    std::string_view scheme = address.substr(0, sep);
    std::string_view rest = address.substr(sep + 3);
    auto targetStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, targetStart);
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string out = std::string(scheme) + "://" + std::string(authority);
    if (targetStart == std::string_view::npos) return out;
    std::string_view target = rest.substr(targetStart);
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (hidePath) {
        if (!path.empty() && path != "/") out += "/...";
    } else {
        out += path;
    }
    if (target.find('?') != std::string_view::npos) out += "?...";
    return out;
}

}  // namespace engine::net
