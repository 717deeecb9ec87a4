#include "engine/storage/Settings.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

const std::string kMovedFrom = "settings store was moved from";
const std::string kMemory = ":memory:";

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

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
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    int lockFd = -1;
    bool readOnly = false;
    int depth = 0;          // open transactions
    bool txFailed = false;  // a write of the open transaction was not stored
    int failures = 0;
    std::function<void(const std::string&)> failureListener;
    std::function<void(std::string_view)> writeHook;
    std::set<std::string, std::less<>> warned;  // keys told to hold a value of neither type

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&get, &set, &del, &delAll, &begin, &commit, &rollback}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        // An open transaction is rolled back by the close.
        if (db) sqlite3_close(db);
        db = nullptr;
        if (lockFd >= 0) ::close(lockFd);
        lockFd = -1;
    }

    bool Ok() const { return db != nullptr; }

    std::string DbError() const { return db ? sqlite3_errmsg(db) : "not open"; }

    void Fail(std::string what) {
        lastError = std::move(what);
        Log::Error(lastError);
    }

    // A write that was not stored: logged, counted and told to the listener.
    void WriteFailed(std::string what, bool log = true) {
        ++failures;
        if (depth > 0) txFailed = true;
        lastError = std::move(what);
        if (log) Log::Error(lastError);
        else Log::Debug(lastError);
        if (failureListener) failureListener(lastError);
    }

    // Steps a statement without parameters; SQLITE_DONE when it ran.
    static int Run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    }

    // Why the existing table cannot hold settings as this store keeps them;
    // empty when it can (or when there is no table yet).
    std::string SchemaProblem() {
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('settings')", -1, &info, nullptr) !=
            SQLITE_OK)
            return {};  // not a database at all: the journal step below tells why
        std::string keyType, valueType, others;
        bool hasKey = false, hasValue = false, keyIsPrimary = false;
        int primaryColumns = 0;
        while (sqlite3_step(info) == SQLITE_ROW) {
            const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
            const std::string name = n ? n : "", type = Upper(t ? t : "");
            const bool primary = sqlite3_column_int(info, 2) > 0;
            primaryColumns += primary;
            if (name == "key") {
                hasKey = true;
                keyType = type;
                keyIsPrimary = primary;
            } else if (name == "value") {
                hasValue = true;
                valueType = type;
            } else {
                others += (others.empty() ? "" : ", ") + name;
            }
        }
        sqlite3_finalize(info);
        if (!hasKey && !hasValue && others.empty()) return {};  // no table yet
        if (!hasKey || !hasValue || !others.empty())
            return "its settings table does not have exactly the columns key and value";
        if (!valueType.empty())
            return "its value column is declared " + valueType +
                   ", which would turn stored integers and texts into one another";
        if (!keyIsPrimary || primaryColumns != 1)
            return "its settings table has no primary key on key, so a key could be stored twice";
        if (keyType != "TEXT")
            return "its key column is declared " + (keyType.empty() ? "without a type" : keyType) + " instead of TEXT";
        return {};
    }

    // One game per file: the lock lives as long as this store.
    void TakeLock() {
        if (path == kMemory) return;
        const std::string lockPath = path + ".lock";
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            Log::Warning("settings: cannot create the lock file '" + lockPath + "' (" + std::strerror(errno) +
                         "): another game on the same save would not be noticed");
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lockFd = fd;
            return;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) {
            Log::Warning("settings: cannot lock '" + lockPath + "' (" + std::strerror(error) +
                         "): another game on the same save would not be noticed");
            return;
        }
        readOnly = true;
        Fail("settings: '" + path + "' is in use by another game: it is open read-only and nothing is stored this run");
    }

    bool Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
        Fail("settings: cannot open '" + path + "': " + (err ? err : DbError()));
        sqlite3_free(err);
        return false;
    }

    bool Prepare(const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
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
        // A new save is the user's alone (SQLite gives its journals the same mode).
        if (path != kMemory) {
            int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
        // No URI flag: the path is always a plain file name (or ":memory:").
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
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
        // A table of another shape would read every value as the default. Checked
        // before anything (the journal mode included) changes the file.
        if (const std::string problem = SchemaProblem(); !problem.empty()) {
            Fail("settings: cannot use '" + path + "': " + problem +
                 "; the file was left as it is (move it away to start afresh)");
            Close();
            return;
        }
        sqlite3_stmt* mode = nullptr;
        if (!Prepare("PRAGMA journal_mode=WAL", &mode)) {
            Close();
            return;
        }
        rc = sqlite3_step(mode);
        std::string journal = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)) : "";
        sqlite3_finalize(mode);
        if (rc != SQLITE_ROW) {
            Fail("settings: cannot open '" + path + "': " + DbError());
            Close();
            return;
        }
        if (journal != "wal" && journal != "memory")
            Log::Warning("settings: '" + path + "' runs without a write-ahead log (journal " + journal +
                         "); writes are still committed one by one");

        TakeLock();

        // `value` has no declared type, so SQLite keeps integers and texts as given.
        if (!Exec("PRAGMA synchronous=NORMAL") ||
            !Exec("CREATE TABLE IF NOT EXISTS settings("
                  "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID") ||
            !Prepare("SELECT value FROM settings WHERE key = ?1", &get) ||
            !Prepare("INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", &set) ||
            !Prepare("DELETE FROM settings WHERE key = ?1", &del) || !Prepare("DELETE FROM settings", &delAll) ||
            !Prepare("BEGIN IMMEDIATE", &begin) || !Prepare("COMMIT", &commit) || !Prepare("ROLLBACK", &rollback)) {
            Close();
            return;
        }
        // The file and its journals belong to the user alone.
        if (path != kMemory)
            for (const char* suffix : {"", "-wal", "-shm"}) io::MakePrivate(path + suffix);
    }

    // Binds a text without copying it. An empty view may have no data; a null
    // pointer would bind SQL NULL, so it becomes "".
    static bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
        return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                                   SQLITE_UTF8) == SQLITE_OK;
    }

    bool BindKey(sqlite3_stmt* stmt, std::string_view key) { return BindText(stmt, 1, key); }

    // Runs a write statement whose parameters are bound. Values are never
    // logged: some settings hold tokens.
    bool Write(sqlite3_stmt* stmt, bool bound, std::string_view verb, std::string_view key) {
        if (readOnly) {
            // Told once; every later refusal goes to the debug log.
            WriteFailed("settings: " + Describe(verb, key) + " refused: '" + path + "' is in use by another game",
                        failures == 0);
            return false;
        }
        // After a failed write the rest of its transaction is not stored
        // either (SQLite may have rolled the transaction back already).
        if (depth > 0 && txFailed) {
            WriteFailed("settings: " + Describe(verb, key) + " not stored: an earlier write of the same action failed");
            return false;
        }
        if (writeHook) writeHook(key.data() ? key : verb);
        int rc = bound ? sqlite3_step(stmt) : sqlite3_errcode(db);
        if (rc == SQLITE_DONE) return true;
        WriteFailed("settings: " + Describe(verb, key) + " failed in '" + path + "': " + DbError());
        return false;
    }

    bool Refuse(std::string_view verb, std::string_view key) {
        WriteFailed("settings: " + Describe(verb, key) + " failed: '" + path + "' is not open");
        return false;
    }

    void NoteOtherType(std::string_view key, int type) {
        if (!warned.emplace(key).second) return;
        const char* what = type == SQLITE_FLOAT ? "a real number" : type == SQLITE_BLOB ? "binary data" : "NULL";
        Log::Warning("settings: '" + std::string(key) + "' in '" + path + "' holds " + what +
                     ", neither an integer nor a text: it reads as the default");
    }

    // The stored value's type, with a warning for values of neither type.
    int ValueType(std::string_view key) {
        const int type = sqlite3_column_type(get, 0);
        if (type != SQLITE_INTEGER && type != SQLITE_TEXT) NoteOtherType(key, type);
        return type;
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

bool Settings::ReadOnly() const { return impl_ && impl_->readOnly; }

int Settings::WriteFailures() const { return impl_ ? impl_->failures : 0; }

void Settings::SetFailureListener(std::function<void(const std::string&)> listener) {
    if (impl_) impl_->failureListener = std::move(listener);
}

void Settings::SetWriteHook(std::function<void(std::string_view)> hook) {
    if (impl_) impl_->writeHook = std::move(hook);
}

bool Settings::InTransaction() const { return impl_ && impl_->depth > 0; }

bool Settings::Begin() {
    if (!impl_) return false;
    Impl& d = *impl_;
    if (d.depth++ > 0) return !d.txFailed;
    d.txFailed = false;
    if (!d.Ok()) return false;  // its writes are refused one by one
    if (d.readOnly) return true;
    if (Impl::Run(d.begin) == SQLITE_DONE) return true;
    d.WriteFailed("settings: starting a transaction failed in '" + d.path + "': " + d.DbError());
    return false;
}

bool Settings::Commit() {
    if (!impl_ || impl_->depth == 0) return false;
    Impl& d = *impl_;
    if (--d.depth > 0) return !d.txFailed;
    const bool failed = d.txFailed;
    d.txFailed = false;
    if (!d.Ok() || d.readOnly) return !failed;
    if (failed) {
        if (!sqlite3_get_autocommit(d.db)) Impl::Run(d.rollback);
        Log::Error("settings: an action was not stored in '" + d.path + "': one of its writes failed, so none is kept");
        return false;
    }
    if (d.writeHook) d.writeHook("commit");
    if (Impl::Run(d.commit) == SQLITE_DONE) return true;
    d.WriteFailed("settings: committing failed in '" + d.path + "': " + d.DbError());
    if (!sqlite3_get_autocommit(d.db)) Impl::Run(d.rollback);
    return false;
}

void Settings::Rollback() {
    if (!impl_ || impl_->depth == 0) return;
    Impl& d = *impl_;
    if (--d.depth > 0) {
        d.txFailed = true;  // the outer action is then not stored either
        return;
    }
    d.txFailed = false;
    if (d.Ok() && !d.readOnly && !sqlite3_get_autocommit(d.db)) Impl::Run(d.rollback);
}

Settings::Transaction::Transaction(Settings& settings) : settings_(&settings), open_(true) { settings_->Begin(); }

Settings::Transaction::~Transaction() {
    if (open_) settings_->Rollback();
}

bool Settings::Transaction::Commit() {
    if (!open_) return false;
    open_ = false;
    return settings_->Commit();
}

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
    if (!impl_->Lookup(key) || impl_->ValueType(key) != SQLITE_INTEGER) return defaultValue;
    return sqlite3_column_int64(impl_->get, 0);
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!Ok()) return std::string(defaultValue);
    StatementUse use{impl_->get};
    if (!impl_->Lookup(key) || impl_->ValueType(key) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->get, 0));
    int size = sqlite3_column_bytes(impl_->get, 0);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool Settings::HasKey(std::string_view key) const { return TypeOf(key) != SettingType::None; }

SettingType Settings::TypeOf(std::string_view key) const {
    if (!Ok()) return SettingType::None;
    StatementUse use{impl_->get};
    if (!impl_->Lookup(key)) return SettingType::None;
    switch (impl_->ValueType(key)) {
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
