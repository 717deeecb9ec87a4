#pragma once
// Stored settings: one value per key, a 64-bit integer or a text, kept in a
// SQLite file. Every write is committed before the call returns. Reading a key
// with the other type gives the caller's default.
//
// A store that could not be opened stays usable but empty: reads give the
// defaults, writes fail and are logged. Check Ok()/LastError().
// One thread at a time per instance.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class SettingType { None, Int, String, Other };

class Settings {
public:
    // `path` is a file name or ":memory:". The file is created when missing;
    // its folder must exist.
    explicit Settings(const std::string& path);
    ~Settings();
    Settings(Settings&&) noexcept;
    Settings& operator=(Settings&&) noexcept;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // <persistent data folder>/settings.db
    static std::string DefaultPath();

    bool Ok() const;
    const std::string& LastError() const;
    const std::string& Path() const;

    // False (and a log line) when the value was not stored.
    bool SetInt(std::string_view key, std::int64_t value);
    bool SetString(std::string_view key, std::string_view value);

    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    // None when the key is missing; Other for values of neither type
    // (written by something else), which read as the default either way.
    SettingType TypeOf(std::string_view key) const;

    // Deleting a missing key succeeds.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
