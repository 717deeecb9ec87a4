#pragma once
// Which base addresses a service may send to: https, or plain http only to a
// loopback address when the caller allows it (tests, development runs).
#include <string>

namespace platform {

bool IsAcceptableBackend(const std::string& base, bool allowLoopbackHttp);

}  // namespace platform
