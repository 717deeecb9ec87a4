#pragma once
#include <chrono>
#include <string>

namespace platform {

// "2026-12-27T16:05:03Z"
std::string IsoTime(std::chrono::system_clock::time_point t);

}  // namespace platform
