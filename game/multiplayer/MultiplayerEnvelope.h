#pragma once
// The envelope every game message travels in: {"actionName": name, "data": {...}}.
// Received texts are refused (with the reason) when they are too large, not a
// JSON object, or lack a string "actionName"; "data" that is not an object
// reads as an empty one.
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Multiplayer {

using Json = nlohmann::ordered_json;

// Larger texts are dropped unread (a snapshot of a full field is a few KiB).
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;

Json MakeEnvelope(const std::string& actionName, const Json* data);
std::string EnvelopeText(const std::string& actionName, const Json* data);
// The envelope of a received text, or nullopt with `error` set.
std::optional<Json> ParseEnvelope(const std::string& text, std::string& error);

}  // namespace Multiplayer
