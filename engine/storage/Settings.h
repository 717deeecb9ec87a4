#pragma once
// Stored settings: one value per key, a 64-bit integer or a text, kept in a
// SQLite file. Every write is committed before the call returns. Reading a key
// with the other type gives the caller's default.
//
// A store that could not be opened stays usable but empty: reads give the
// defaults, writes fail and are logged. Check Ok()/LastError(). A file whose
// table has another shape (a typed `value` column, no primary key) is refused
// and left as it is.
//
// One game per file: the first store on a file holds a lock on "<file>.lock"
// for its lifetime; a second one opens the file read-only (ReadOnly(), every
// write refused and logged). ":memory:" takes no lock. Files are created for
// the user alone (0600).
//
// Writes between Begin() and Commit() (or in a Transaction) are stored
// together or not at all.
// One thread at a time per instance.
#include <cstdint>
#include <functional>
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
    // Open, but another game holds the file: reads work, writes are refused.
    bool ReadOnly() const;
    const std::string& LastError() const;
    const std::string& Path() const;

    // Writes that were not stored (refused, failed, or rolled back with
    // their transaction) since the store opened.
    int WriteFailures() const;
    // Called with the log line of every write that was not stored.
    void SetFailureListener(std::function<void(const std::string& reason)> listener);
    // Called before each write statement and each commit ("commit"), with the
    // key written; lets a test stop the process at any write.
    void SetWriteHook(std::function<void(std::string_view step)> hook);

    // Transactions nest; only the outermost Commit stores. Commit is false
    // when any write inside failed: then none of them is stored.
    bool Begin();
    bool Commit();
    void Rollback();
    bool InTransaction() const;

    // Begin() now; Rollback() at the end of the scope unless committed.
    class Transaction {
    public:
        explicit Transaction(Settings& settings);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool Commit();

    private:
        Settings* settings_;
        bool open_;
    };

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
