#pragma once
// Which base addresses a service may send to: https, or plain http only to a
// loopback address when the caller allows it (tests, development runs).
#include <string>

namespace platform {

bool IsAcceptableBackend(const std::string& base, bool allowLoopbackHttp);
// Literal loopback addresses only (127.0.0.0/8, ::1): a name could resolve anywhere.
bool IsLoopbackAddress(const std::string& host);

}  // namespace platform
