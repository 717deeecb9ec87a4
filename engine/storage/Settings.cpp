#include "engine/storage/Settings.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

const std::string kMovedFrom = "settings store was moved from";

// Resets a cached statement and drops its bindings when the call is done, so
// bound texts (bound without a copy) never outlive the caller's strings.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

}  // namespace

struct Settings::Impl {
    std::string path;
    std::string lastError;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&get, &set, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    bool Ok() const { return db != nullptr; }

    std::string DbError() const { return db ? sqlite3_errmsg(db) : "not open"; }

    void Fail(std::string what) {
        lastError = std::move(what);
        Log::Error(lastError);
    }

    bool Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
        Fail("settings: cannot open '" + path + "': " + (err ? err : DbError()));
        sqlite3_free(err);
        return false;
    }

    bool Prepare(const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK)
            return true;
        Fail("settings: cannot open '" + path + "': " + DbError());
        return false;
    }

    void Open() {
        // An empty name would make SQLite open a private temporary file: a
        // store that silently forgets everything.
        if (path.empty()) {
            Fail("settings: no file name given (use \":memory:\" for a store in memory)");
            return;
        }
        // No URI flag: the path is always a plain file name (or ":memory:").
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            Fail("settings: cannot open '" + path + "': " + DbError());
            Close();
            return;
        }
        sqlite3_extended_result_codes(db, 1);
        // Another process holding the file (a second game instance) gets a moment to finish.
        sqlite3_busy_timeout(db, 2000);

        // Durability. In WAL mode with synchronous=NORMAL a commit has been
        // written (write(2)) to the -wal file before sqlite3_step returns, so it
        // sits in the kernel's page cache and survives the process being killed
        // at any instant; the file is fsynced at checkpoints only. Power loss or
        // an OS crash may lose the last few commits but never corrupts the file.
        // FULL would add an fsync to every write to cover power loss as well,
        // at a cost far above the budget of a settings write (see the benchmark).
        // The first statement is also the one that fails on a file that is not
        // a database; nothing is written to such a file.
        sqlite3_stmt* mode = nullptr;
        if (!Prepare("PRAGMA journal_mode=WAL", &mode)) {
            Close();
            return;
        }
        rc = sqlite3_step(mode);
        std::string journal =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)) : "";
        sqlite3_finalize(mode);
        if (rc != SQLITE_ROW) {
            Fail("settings: cannot open '" + path + "': " + DbError());
            Close();
            return;
        }
        if (journal != "wal" && journal != "memory")
            Log::Warning("settings: '" + path + "' runs without a write-ahead log (journal " +
                         journal + "); writes are still committed one by one");

        // `value` has no declared type, so SQLite keeps integers and texts as given.
        if (!Exec("PRAGMA synchronous=NORMAL") ||
            !Exec("CREATE TABLE IF NOT EXISTS settings("
                  "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID") ||
            !Prepare("SELECT value FROM settings WHERE key = ?1", &get) ||
            !Prepare("INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", &set) ||
            !Prepare("DELETE FROM settings WHERE key = ?1", &del) ||
            !Prepare("DELETE FROM settings", &delAll)) {
            Close();
            return;
        }
    }

    // Binds a text without copying it. An empty view may have no data; a null
    // pointer would bind SQL NULL, so it becomes "".
    static bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
        return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(),
                                   SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
    }

    bool BindKey(sqlite3_stmt* stmt, std::string_view key) { return BindText(stmt, 1, key); }

    // Runs a write statement whose parameters are bound. Values are never
    // logged: some settings hold tokens.
    bool Write(sqlite3_stmt* stmt, bool bound, std::string_view verb, std::string_view key) {
        int rc = bound ? sqlite3_step(stmt) : sqlite3_errcode(db);
        if (rc == SQLITE_DONE) return true;
        Fail("settings: " + Describe(verb, key) + " failed in '" + path + "': " + DbError());
        return false;
    }

    bool Refuse(std::string_view verb, std::string_view key) {
        Fail("settings: " + Describe(verb, key) + " failed: '" + path + "' is not open");
        return false;
    }

    // A null key (default string_view) stands for an operation on no key.
    static std::string Describe(std::string_view verb, std::string_view key) {
        std::string d(verb);
        if (key.data()) d += " '" + std::string(key) + "'";
        return d;
    }

    // Steps the lookup for `key`: true with the row ready, false when missing
    // (or on a read error, logged).
    bool Lookup(std::string_view key) {
        if (!BindKey(get, key)) {
            Fail("settings: reading '" + std::string(key) + "' failed: " + DbError());
            return false;
        }
        int rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE)
            Fail("settings: reading '" + std::string(key) + "' failed in '" + path + "': " + DbError());
        return false;
    }
};

Settings::Settings(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->Open();
}

Settings::~Settings() = default;
Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(Settings&&) noexcept = default;

std::string Settings::DefaultPath() { return io::Join(io::PersistentDataPath(), "settings.db"); }

bool Settings::Ok() const { return impl_ && impl_->Ok(); }

const std::string& Settings::LastError() const { return impl_ ? impl_->lastError : kMovedFrom; }

const std::string& Settings::Path() const { return impl_ ? impl_->path : kMovedFrom; }

bool Settings::SetInt(std::string_view key, std::int64_t value) {
    if (!Ok()) return impl_ ? impl_->Refuse("storing", key) : false;
    sqlite3_stmt* s = impl_->set;
    StatementUse use{s};
    bool bound = impl_->BindKey(s, key) && sqlite3_bind_int64(s, 2, value) == SQLITE_OK;
    return impl_->Write(s, bound, "storing", key);
}

bool Settings::SetString(std::string_view key, std::string_view value) {
    if (!Ok()) return impl_ ? impl_->Refuse("storing", key) : false;
    sqlite3_stmt* s = impl_->set;
    StatementUse use{s};
    bool bound = impl_->BindKey(s, key) && Impl::BindText(s, 2, value);
    return impl_->Write(s, bound, "storing", key);
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t defaultValue) const {
    if (!Ok()) return defaultValue;
    StatementUse use{impl_->get};
    if (!impl_->Lookup(key) || sqlite3_column_type(impl_->get, 0) != SQLITE_INTEGER)
        return defaultValue;
    return sqlite3_column_int64(impl_->get, 0);
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!Ok()) return std::string(defaultValue);
    StatementUse use{impl_->get};
    if (!impl_->Lookup(key) || sqlite3_column_type(impl_->get, 0) != SQLITE_TEXT)
        return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->get, 0));
    int size = sqlite3_column_bytes(impl_->get, 0);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool Settings::HasKey(std::string_view key) const { return TypeOf(key) != SettingType::None; }

SettingType Settings::TypeOf(std::string_view key) const {
    if (!Ok()) return SettingType::None;
    StatementUse use{impl_->get};
    if (!impl_->Lookup(key)) return SettingType::None;
    switch (sqlite3_column_type(impl_->get, 0)) {
        case SQLITE_INTEGER: return SettingType::Int;
        case SQLITE_TEXT: return SettingType::String;
        default: return SettingType::Other;
    }
}

bool Settings::DeleteKey(std::string_view key) {
    if (!Ok()) return impl_ ? impl_->Refuse("deleting", key) : false;
    sqlite3_stmt* s = impl_->del;
    StatementUse use{s};
    bool bound = impl_->BindKey(s, key);
    return impl_->Write(s, bound, "deleting", key);
}

bool Settings::DeleteAll() {
    if (!Ok()) return impl_ ? impl_->Refuse("deleting all keys", {}) : false;
    StatementUse use{impl_->delAll};
    return impl_->Write(impl_->delAll, true, "deleting all keys", {});
}

}  // namespace engine
