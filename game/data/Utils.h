#pragma once
// JSON path getters with defaults and the text parsers every record reader uses.
// Numbers of the configuration are single precision: an integer key is the
// number truncated toward zero, a flag is true exactly when that integer is 1.
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class Utils {
public:
    using Json = nlohmann::ordered_json;
    using JsonPath = std::initializer_list<std::string_view>;

    // The value at the path, or def when data, a section or a key is missing.
    static const Json* GetObject(const Json* data, JsonPath path, const Json* def = nullptr);
    static const Json* GetObject(const Json& data, JsonPath path, const Json* def = nullptr);
    static int GetInt(const Json& data, JsonPath path, int def);
    static float GetFloat(const Json& data, JsonPath path, float def);
    static bool GetBool(const Json& data, JsonPath path, bool def);
    static std::string GetString(const Json& data, JsonPath path, const std::string& def);

    // Conversions of one JSON value (the getters' last step); def for a value
    // of another kind.
    static int ToInt(const Json& value, int def);
    static float ToFloat(const Json& value, float def);
    static bool ToBool(const Json& value, bool def);

    // Decimal point always "."; text that is no number logs an error and gives 0.
    static int ParseStringToInt(std::string_view text);
    static float ParseStringToFloat(std::string_view text);
    // Strict forms for callers that must tell a bad text from 0.
    static bool TryParseInt(std::string_view text, int& out);
    static bool TryParseFloat(std::string_view text, float& out);

    // Backslash, u and four hexadecimal digits become that character (UTF-8).
    static std::string DecodeEncodedNonAsciiCharacters(std::string_view text);
};
