/*
 * Finds JSON values by key path and converts them, falling back to the caller's default when a
 * value is missing or of the wrong kind. Each typed getter is GetObject followed by one
 * conversion, and integers and flags are both derived from the single-precision value. The text
 * parsers are separate: the Try forms report failure and leave the output untouched, and the Parse
 * forms wrap them with a log line and 0.
 */
#include "game/data/Utils.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Clamps before the cast, because converting an out-of-range value to int is undefined. 2.9 gives
// 2, -2.9 gives -2 and 3e9 gives 2147483647.
int TruncateToInt(float f) {
    const double t = std::trunc(static_cast<double>(f));
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// Takes codes up to 0xFFFF, which is all that four hexadecimal digits can hold, so three bytes are
// enough. 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

const Utils::Json* Utils::GetObject(const Json* data, JsonPath path, const Json* def) {
    // An array is accepted as the root but cannot be searched by key, so it is useful only with an
    // empty path, which returns the root itself.
    if (!data || !(data->is_object() || data->is_array())) return def;
    const Json* current = data;
    for (std::string_view key : path) {
        if (!current->is_object()) return def;
        auto it = current->find(key);
        if (it == current->end()) return def;
        current = &*it;
    }
    // A key that holds JSON null is found and returned here, not replaced by def; the conversions
    // then turn it into their own default.
    return current;
}

const Utils::Json* Utils::GetObject(const Json& data, JsonPath path, const Json* def) {
    return GetObject(&data, path, def);
}

int Utils::ToInt(const Json& value, int def) {
    if (!value.is_number()) return def;
    // Passing through float costs precision above 2^24: 16777217 comes out as 16777216.
    return TruncateToInt(ToFloat(value, 0.f));
}

float Utils::ToFloat(const Json& value, float def) {
    if (value.is_number_float()) return static_cast<float>(value.get<double>());
    // Tested before the signed case because is_number_integer is also true for unsigned values,
    // and one above the int64 range would turn negative there.
    if (value.is_number_unsigned()) return static_cast<float>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<float>(value.get<std::int64_t>());
    return def;
}

bool Utils::ToBool(const Json& value, bool def) {
    // Flags are numbers here: a literal true or false reads as false, not as def. 1.9 truncates to
    // 1 and is true, while 2 is false.
    if (!value.is_number()) return value.is_boolean() ? false : def;
    return ToInt(value, 0) == 1;
}

int Utils::GetInt(const Json& data, JsonPath path, int def) {
    const Json* v = GetObject(data, path);
    return v ? ToInt(*v, def) : def;
}

float Utils::GetFloat(const Json& data, JsonPath path, float def) {
    const Json* v = GetObject(data, path);
    return v ? ToFloat(*v, def) : def;
}

bool Utils::GetBool(const Json& data, JsonPath path, bool def) {
    const Json* v = GetObject(data, path);
    return v ? ToBool(*v, def) : def;
}

std::string Utils::GetString(const Json& data, JsonPath path, const std::string& def) {
    const Json* v = GetObject(data, path);
    if (!v) return def;
    if (v->is_string()) return v->get<std::string>();
    // A number is handed back as its JSON text, so 5 gives "5".
    if (v->is_number()) return v->dump();
    return def;
}

bool Utils::TryParseInt(std::string_view text, int& out) {
    text = Trim(text);
    // from_chars takes no leading plus, so it is removed first; without the next check "+-5" would
    // then pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12a" fails, as does a number too large for int.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool Utils::TryParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    float value = 0.f;
    // from_chars ignores the process locale: "2.5" is 2.5 under any language.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

int Utils::ParseStringToInt(std::string_view text) {
    int value = 0;
    if (TryParseInt(text, value)) return value;
    engine::Log::Error("Not an integer: \"" + std::string(text) + "\"");
    return 0;
}

float Utils::ParseStringToFloat(std::string_view text) {
    float value = 0.f;
    if (TryParseFloat(text, value)) return value;
    engine::Log::Error("Not a number: \"" + std::string(text) + "\"");
    return 0.f;
}

std::string Utils::DecodeEncodedNonAsciiCharacters(std::string_view text) {
    std::string out;
    // Enough for any result, since an escape of six characters shrinks to at most three bytes.
    out.reserve(text.size());
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size();) {
        // Requires all six characters of the escape to be present; a shorter tail is copied as it
        // stands.
        if (text[i] == '\\' && i + 5 < text.size() && text[i + 1] == 'u') {
            int d[4] = {hex(text[i + 2]), hex(text[i + 3]), hex(text[i + 4]), hex(text[i + 5])};
            if (d[0] >= 0 && d[1] >= 0 && d[2] >= 0 && d[3] >= 0) {
                AppendUtf8(out, static_cast<unsigned>((d[0] << 12) | (d[1] << 8) | (d[2] << 4) | d[3]));
                i += 6;
                continue;
            }
        }
        // An escape with other letters is kept as written.
        out += text[i];
        ++i;
    }
    return out;
}
