/*
 * Builds the JSON envelope of a game message and turns received text back into one, so that
 * whatever ParseEnvelope returns has a string actionName and an object under data.
 */
#include "game/multiplayer/MultiplayerEnvelope.h"

namespace Multiplayer {

Json MakeEnvelope(const std::string& actionName, const Json* data) {
    Json envelope = Json::object();
    envelope["actionName"] = actionName;
    // A null pointer or a value that is not an object becomes an empty object.
    envelope["data"] = data && data->is_object() ? *data : Json::object();
    return envelope;
}

std::string EnvelopeText(const std::string& actionName, const Json* data) {
    return MakeEnvelope(actionName, data).dump();
}

std::optional<Json> ParseEnvelope(const std::string& text, std::string& error) {
    // Checked before parsing; exactly 65536 bytes still passes, 65537 does not.
    if (text.size() > kMaxMessageBytes) {
        error = "message of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(kMaxMessageBytes);
        return std::nullopt;
    }
    // With exceptions off, malformed text comes back as a discarded value.
    Json envelope = Json::parse(text, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) {
        error = "message is not a JSON object";
        return std::nullopt;
    }
    auto name = envelope.find("actionName");
    if (name == envelope.end() || !name->is_string()) {
        error = "message has no \"actionName\" text";
        return std::nullopt;
    }
    auto data = envelope.find("data");
    if (data == envelope.end() || !data->is_object()) envelope["data"] = Json::object();
    return envelope;
}

}  // namespace Multiplayer
