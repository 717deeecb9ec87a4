/*
 * Exercises an SQLite-backed key-value store through its type rules, persistence, transactions,
 * refused files, killed processes, sharing and permissions. Tests that need no file open
 * ":memory:"; the others use a fixture with its own temporary directory, where raw SQL can plant
 * rows, odd tables or triggers that refuse writes. A store claims its file for writing until it is
 * destroyed, so inner blocks close one before the file is altered or opened again. The kill tests
 * fork while no store is open, let the child write, and judge the outcome by opening the file in
 * the parent.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/storage/Settings.h"

namespace fs = std::filesystem;
using engine::Settings;
using engine::SettingType;

namespace {

// Collects error and warning lines while alive, and keeps them off standard error.
struct ErrorCapture {
    std::vector<std::string> errors, warnings;
    int token;
    ErrorCapture() {
        engine::Log::SetEcho(false);
        // The listener holds this object's address, so a capture has to stay where it was built
        // until the destructor removes the listener.
        token = engine::Log::AddListener([this](const engine::LogMessage& m) {
            if (m.kind == engine::LogKind::Error) errors.push_back(m.text);
            if (m.kind == engine::LogKind::Warning) warnings.push_back(m.text);
        });
    }
    ~ErrorCapture() {
        // Removal comes before the vectors are destroyed, as a later message would otherwise be
        // appended to dead members.
        engine::Log::RemoveListener(token);
        engine::Log::SetEcho(true);
    }
};

// Gives each test a fresh directory, so the database starts absent and is removed together with
// the side files SQLite puts next to it.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // name is usable only after the call.
        std::string tmpl = (fs::temp_directory_path() / "tw-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs raw SQL on the file, as another program (or an older version) would.
    void RawSql(const char* sql) {
        sqlite3* db = nullptr;
        // A failed ASSERT returns from this helper alone; the calling test carries on with the
        // failure recorded.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        // The message is allocated by SQLite and must go back through its own free function, which
        // accepts null, so success needs no branch.
        sqlite3_free(err);
        sqlite3_close(db);
    }

    fs::path dir;
    std::string path;
};

}  // namespace

// Each row writes the key "k" and then reads it as both types. A read of the wrong type yields the
// default, so -1 or "dflt" marks a mismatch: after SetInt 42 the integer read gives 42 and the
// text read gives "dflt".
TEST(Settings, TypeRules) {
    struct Case {
        const char* name;
        void (*write)(Settings&);
        std::int64_t wantInt;  // read with default -1
        // A std::string rather than a C string, because one row compares five bytes with a NUL in
        // second place, where a C string would end after the "a".
        std::string wantText;  // read with default "dflt"
        SettingType wantType;
    };
    const Case cases[] = {
        {"missing", [](Settings&) {}, -1, "dflt", SettingType::None},
        {"int", [](Settings& s) { s.SetInt("k", 42); }, 42, "dflt", SettingType::Int},
        {"numeric text stays text", [](Settings& s) { s.SetString("k", "42"); }, -1, "42", SettingType::String},
        {"empty text is a value", [](Settings& s) { s.SetString("k", ""); }, -1, "", SettingType::String},
        {"int then text",
         [](Settings& s) {
             s.SetInt("k", 7);
             s.SetString("k", "seven");
         },
         -1, "seven", SettingType::String},
        {"text then int",
         [](Settings& s) {
             s.SetString("k", "x");
             s.SetInt("k", -9);
         },
         -9, "dflt", SettingType::Int},
        {"int, text, int",
         [](Settings& s) {
             s.SetInt("k", 1);
             s.SetString("k", "x");
             // The type follows the last write, so going back to an integer must leave no trace of
             // the text in between.
             s.SetInt("k", 2);
         },
         2, "dflt", SettingType::Int},
        {"64-bit range", [](Settings& s) { s.SetInt("k", std::numeric_limits<std::int64_t>::min()); },
         std::numeric_limits<std::int64_t>::min(), "dflt", SettingType::Int},
        {"zero is not the default", [](Settings& s) { s.SetInt("k", 0); }, 0, "dflt", SettingType::Int},
        {"text keeps NUL and UTF-8", [](Settings& s) { s.SetString("k", std::string("a\0b\xc3\xa9", 5)); }, -1,
         std::string("a\0b\xc3\xa9", 5), SettingType::String},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new in-memory store per row keeps the "k" of one row from reaching the next, which the
        // "missing" row and the type checks rely on.
        Settings s(":memory:");
        ASSERT_TRUE(s.Ok()) << s.LastError();
        c.write(s);
        EXPECT_EQ(s.GetInt("k", -1), c.wantInt);
        EXPECT_EQ(s.GetString("k", "dflt"), c.wantText);
        EXPECT_EQ(s.TypeOf("k"), c.wantType);
        EXPECT_EQ(s.HasKey("k"), c.wantType != SettingType::None);
        EXPECT_FALSE(s.HasKey("K")) << "keys are case-sensitive";
    }
}

TEST(Settings, DeleteKeyDeleteAllAndHasKey) {
    Settings s(":memory:");
    ASSERT_TRUE(s.SetInt("a", 1));
    ASSERT_TRUE(s.SetString("b", "two"));
    ASSERT_TRUE(s.SetInt("", 3));  // the empty key is a key like any other

    EXPECT_TRUE(s.DeleteKey("a"));
    EXPECT_FALSE(s.HasKey("a"));
    // The default 5 differs from the stored 1, so a stale value could not pass for a deleted one.
    EXPECT_EQ(s.GetInt("a", 5), 5);
    EXPECT_TRUE(s.HasKey("b"));
    EXPECT_TRUE(s.DeleteKey("a")) << "deleting a missing key succeeds";

    EXPECT_TRUE(s.DeleteAll());
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(s.HasKey(""));
    EXPECT_TRUE(s.SetInt("a", 4)) << "usable after DeleteAll";
    EXPECT_EQ(s.GetInt("a"), 4);
}

TEST_F(SettingsFile, ValuesPersistAcrossReopen) {
    {
        Settings s(path);
        ASSERT_TRUE(s.Ok()) << s.LastError();
        // The value needs more than 32 bits, so narrowing anywhere on the way to the file and back
        // would show.
        EXPECT_TRUE(s.SetInt("coins", 1234567890123));
        EXPECT_TRUE(s.SetString("name", "Corporal"));
        EXPECT_TRUE(s.SetInt("gone", 1));
        EXPECT_TRUE(s.DeleteKey("gone"));
        // The change from text to integer has to reach the file too: after reopening, the type
        // must be that of the second write.
        EXPECT_TRUE(s.SetString("coins2", "x"));
        EXPECT_TRUE(s.SetInt("coins2", 2));
    }
    Settings s(path);
    ASSERT_TRUE(s.Ok()) << s.LastError();
    EXPECT_EQ(s.GetInt("coins"), 1234567890123);
    EXPECT_EQ(s.GetString("name"), "Corporal");
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.TypeOf("coins2"), SettingType::Int);
}

TEST_F(SettingsFile, UnopenableFilesFailClearlyAndAreLeftAlone) {
    const std::string garbage = "this is a text file, not a database\n" + std::string(4096, 'x');
    ASSERT_TRUE(engine::io::WriteText(path, garbage));
    fs::create_directory(dir / "folder");
    // Four ways to fail: a file that is no database, a parent folder that does not exist, a folder
    // in place of a file, and an empty path.
    const std::string paths[] = {path, (dir / "missing" / "s.db").string(), (dir / "folder").string(), ""};
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        ErrorCapture log;
        Settings s(p);
        EXPECT_FALSE(s.Ok());
        EXPECT_NE(s.LastError().find(p), std::string::npos) << s.LastError();
        ASSERT_FALSE(log.errors.empty());
        EXPECT_EQ(s.GetInt("k", 3), 3);
        EXPECT_EQ(s.GetString("k", "d"), "d");
        EXPECT_FALSE(s.HasKey("k"));
        // Counted after the reads, so the difference below covers just the four writes, with one
        // error line for each.
        size_t before = log.errors.size();
        EXPECT_FALSE(s.SetInt("k", 1));
        EXPECT_FALSE(s.SetString("k", "v"));
        EXPECT_FALSE(s.DeleteKey("k"));
        EXPECT_FALSE(s.DeleteAll());
        EXPECT_EQ(log.errors.size(), before + 4) << "every refused write is logged";
    }
    // Neither the failed opening nor the refused writes may replace the user's file or create the
    // missing folder.
    EXPECT_EQ(engine::io::ReadText(path), garbage);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(SettingsFile, FailedWriteIsReportedAndKeepsTheOldValue) {
    {
        Settings s(path);
        ASSERT_TRUE(s.SetInt("k", 1));
    }
    // The store above has already created the table, which the trigger needs. The file still opens
    // normally, but inserts abort, even for the key "k" that already has a row.
    RawSql(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings "
        "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    Settings s(path);
    ASSERT_TRUE(s.Ok());
    ErrorCapture log;
    EXPECT_FALSE(s.SetInt("k", 2));
    EXPECT_FALSE(s.SetString("k", "secret-token-value"));
    ASSERT_EQ(log.errors.size(), 2u);
    // The log must name the key so that the failure can be traced, while the value stays out of
    // it.
    EXPECT_NE(log.errors[0].find("'k'"), std::string::npos) << log.errors[0];
    EXPECT_EQ(log.errors[1].find("secret-token-value"), std::string::npos) << "values are never logged";
    EXPECT_EQ(s.GetInt("k"), 1);
}

TEST_F(SettingsFile, ValuesOfOtherTypesReadAsTheDefaultWithAWarningNamingTheKey) {
    {
        // Opened only to create the settings table, so that the raw INSERT has somewhere to put
        // its rows.
        Settings s(path);
        ASSERT_TRUE(s.Ok());
    }
    RawSql("INSERT INTO settings VALUES('real', 1.5), ('blob', x'00ff'), ('null', NULL), ('int', 4), ('text', 't')");
    Settings s(path);
    ErrorCapture log;
    for (const char* key : {"real", "blob", "null"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(s.TypeOf(key), SettingType::Other);
        EXPECT_EQ(s.GetInt(key, 8), 8);
        EXPECT_EQ(s.GetString(key, "d"), "d");
        // The three reads above all meet the foreign type, yet together they may leave only one
        // warning for the key.
        ASSERT_EQ(std::count_if(
                      log.warnings.begin(), log.warnings.end(),
                      [&](const std::string& w) { return w.find("'" + std::string(key) + "'") != std::string::npos; }),
                  1)
            << "one warning per key";
        // A foreign value does not block its key: a normal write replaces it, and the key then
        // reads as an integer.
        EXPECT_TRUE(s.SetInt(key, 3));
        EXPECT_EQ(s.GetInt(key), 3);
    }
    // The type rule itself is no fault: an integer read as a text gives the default quietly.
    const size_t before = log.warnings.size();
    EXPECT_EQ(s.GetString("int", "d"), "d");
    EXPECT_EQ(s.GetInt("text", 5), 5);
    EXPECT_EQ(log.warnings.size(), before);
}

// A valid database whose table has another shape would read every integer as
// its default and lose the player's progress without a word.
TEST_F(SettingsFile, AStoreOfAnotherShapeIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* table;
        const char* because;
    } cases[] = {{"CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value TEXT)", "declared TEXT"},
                 {"CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value REAL)", "declared REAL"},
                 {"CREATE TABLE settings(key TEXT NOT NULL, value)", "no primary key"},
                 {"CREATE TABLE settings(key TEXT, value, extra)", "exactly the columns"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The rows reuse one path and one table name, so CREATE TABLE would fail on the previous
        // row's file. In the first round there is nothing to remove, which is no error.
        fs::remove(path);
        RawSql(c.table);
        // Column affinity changes what is stored: 250 becomes the text '250' in the TEXT column
        // and 250.0 in the REAL one, so neither holds an integer any more.
        RawSql("INSERT INTO settings(key, value) VALUES('coin_count', 250)");
        // Taken before the store opens the file and compared after a refused write, so a repair or
        // migration attempt would show as changed bytes.
        const auto bytes = engine::io::ReadBytes(path);
        ErrorCapture log;
        Settings s(path);
        EXPECT_FALSE(s.Ok());
        EXPECT_NE(s.LastError().find(path), std::string::npos) << s.LastError();
        EXPECT_NE(s.LastError().find(c.because), std::string::npos) << s.LastError();
        EXPECT_FALSE(log.errors.empty());
        EXPECT_FALSE(s.SetInt("coin_count", 1));
        EXPECT_EQ(engine::io::ReadBytes(path), bytes) << "the file is left as it was";
    }
}

TEST_F(SettingsFile, ATransactionStoresAllOfItsWritesOrNone) {
    {
        Settings s(path);
        ASSERT_TRUE(s.SetInt("coins", 10));
        {
            // Leaving the scope without Commit rolls back, so coins returns from 0 to 10 and the
            // new key disappears.
            Settings::Transaction t(s);
            EXPECT_TRUE(s.SetInt("coins", 0));
            EXPECT_TRUE(s.SetString("crate", "291:1"));
            EXPECT_EQ(s.GetInt("coins"), 0) << "a transaction reads its own writes";
        }  // not committed
        EXPECT_EQ(s.GetInt("coins"), 10);
        EXPECT_FALSE(s.HasKey("crate"));
        {
            Settings::Transaction outer(s);
            s.SetInt("coins", 5);
            {
                Settings::Transaction inner(s);
                s.SetInt("xp", 7);
                // An inner commit only closes its own level. The store stays in a transaction, and
                // coins and xp are settled by the outer commit.
                EXPECT_TRUE(inner.Commit());
            }
            EXPECT_TRUE(s.InTransaction());
            EXPECT_TRUE(outer.Commit());
        }
        EXPECT_FALSE(s.InTransaction());
        EXPECT_EQ(s.GetInt("coins"), 5);
        EXPECT_EQ(s.GetInt("xp"), 7);
    }

    // One refused write: none of the action is kept, the writes before it included.
    RawSql(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'flag' "
        "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    std::vector<std::string> told;
    Settings t(path);
    ASSERT_FALSE(t.ReadOnly());
    // The listener refers to the vector, which is declared before the store and therefore outlives
    // it.
    t.SetFailureListener([&](const std::string& why) { told.push_back(why); });
    ErrorCapture log;
    {
        Settings::Transaction claim(t);
        // This write succeeds inside the transaction, but the refusal of "flag" dooms the whole:
        // the write of "time" fails although the trigger does not match it, Commit returns false,
        // and coins goes from 105 back to 5.
        EXPECT_TRUE(t.SetInt("coins", 105));
        EXPECT_FALSE(t.SetInt("flag", 1));
        EXPECT_FALSE(t.SetString("time", "now"));
        EXPECT_FALSE(claim.Commit());
    }
    EXPECT_EQ(t.GetInt("coins"), 5);
    EXPECT_FALSE(t.HasKey("time"));
    // At least two, for "flag" and "time"; the bound leaves open whether the failed commit counts
    // as well.
    EXPECT_GE(t.WriteFailures(), 2);
    ASSERT_FALSE(told.empty());
    // The first message must name the key that caused the trouble, not one refused as a
    // consequence.
    EXPECT_NE(told[0].find("'flag'"), std::string::npos) << told[0];
}

// A child process writes values one by one and reports each acknowledged write
// through a pipe; it is killed part-way. Every acknowledged value must be there.
TEST_F(SettingsFile, AcknowledgedWritesSurviveKill) {
    auto key = [](std::int32_t i) { return "key" + std::to_string(i); };
    auto text = [](std::int32_t i) { return "value " + std::to_string(i * 7); };
    constexpr std::int32_t kKillAfter = 400;

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // No store is open at this point, because an SQLite connection must not be carried across a
    // fork.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves only through _exit, which skips the test framework's teardown; a normal
    // return would delete the directory the parent still needs. The codes 2, 3 and 4 tell a failed
    // opening, a refused write and a failed report apart.
    if (pid == 0) {
        close(fds[0]);
        Settings s(path);
        if (!s.Ok()) _exit(2);
        for (std::int32_t i = 0; i < 10'000'000; ++i) {
            bool ok = i % 2 == 0 ? s.SetInt(key(i), i * 7) : s.SetString(key(i), text(i));
            if (!ok) _exit(3);
            // Sent only after the setter has returned true, so an index in the pipe means that its
            // value was acknowledged. Even indexes hold integers and odd ones text: 3 stores
            // "value 21" under "key3".
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(0);
    }
    // While the parent held a write end, its read would never see end of file after the child's
    // death, and the loop below would hang.
    close(fds[1]);
    std::int32_t last = -1, index = 0;
    bool killed = false;
    while (read(fds[0], &index, sizeof index) == sizeof index) {
        EXPECT_EQ(index, last + 1);
        last = index;
        // The signal goes out once, but reading continues until the pipe is empty: writes reported
        // before the child died were acknowledged too, so last may well exceed 400.
        if (!killed && index >= kKillAfter) killed = kill(pid, SIGKILL) == 0;
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(last, kKillAfter);

    Settings s(path);
    ASSERT_TRUE(s.Ok()) << s.LastError();
    // The check stops at last. A write that was stored but not yet reported when the signal struck
    // may also be in the file, and that is allowed.
    for (std::int32_t i = 0; i <= last; ++i) {
        if (i % 2 == 0) ASSERT_EQ(s.GetInt(key(i), -1), i * 7) << "acknowledged write " << i << " of " << last;
        else ASSERT_EQ(s.GetString(key(i)), text(i)) << "acknowledged write " << i << " of " << last;
    }
}

TEST_F(SettingsFile, DefaultPathIsInThePersistentDataFolder) {
    // The folder does not exist yet, so it must have been created by the time the default path has
    // been returned.
    engine::io::SetPersistentDataPath((dir / "data").string());
    EXPECT_EQ(Settings::DefaultPath(), (dir / "data" / "settings.db").string());
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    engine::io::SetPersistentDataPath("");
}

// A child process runs one transaction of three writes and is killed at each
// write in turn (and at the commit): the file holds all three or none.
TEST_F(SettingsFile, AKillAtAnyWriteOfATransactionKeepsAllOrNone) {
    {
        Settings s(path);
        ASSERT_TRUE(s.SetInt("coins", 100));
    }
    // The loop has no upper bound: it ends when a child survives. A killed round leaves coins at
    // 100, so the next one starts from the same state.
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killAt));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::Log::SetEcho(false);
            Settings s(path);
            if (!s.Ok() || s.ReadOnly()) _exit(2);
            int writes = 0;
            // The hook runs at each write and at the commit before it takes effect, so the counts
            // are coins 1, the reward flag 2, the time 3 and the commit 4.
            s.SetWriteHook([&](std::string_view) {
                if (++writes == killAt) raise(SIGKILL);
            });
            Settings::Transaction t(s);
            s.SetInt("coins", 40);
            s.SetInt("daily_reward_5", 1);
            s.SetString("daily_reward_last_collected_time", "2026-12-27T11:00:00Z");
            // The setters' results can be ignored above because a refused write makes Commit
            // return false, which becomes exit code 3.
            _exit(t.Commit() ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        Settings s(path);
        // Opening writable also shows that a killed process does not keep its claim on the file.
        ASSERT_TRUE(s.Ok() && !s.ReadOnly()) << s.LastError();
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (killed) {
            EXPECT_EQ(s.GetInt("coins"), 100);
            EXPECT_FALSE(s.HasKey("daily_reward_5"));
            EXPECT_FALSE(s.HasKey("daily_reward_last_collected_time"));
            // Stops the otherwise endless loop should the child be killed at more points than
            // expected.
            ASSERT_LE(killAt, 4) << "three writes and a commit";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        // With killAt at 5 the fourth and last hook call passes, so this is the first round in
        // which the child can finish.
        EXPECT_EQ(killAt, 5);
        EXPECT_EQ(s.GetInt("coins"), 40);
        EXPECT_EQ(s.GetInt("daily_reward_5"), 1);
        EXPECT_EQ(s.GetString("daily_reward_last_collected_time"), "2026-12-27T11:00:00Z");
        break;
    }
}

// One game per save: a second store on the same file reads it but stores
// nothing, and says so; the file is free again once the first one closes.
TEST_F(SettingsFile, ASecondStoreOnTheSameFileIsReadOnly) {
    ErrorCapture log;
    // Held by pointer so that the test can close the first store at a chosen moment, while the
    // scope goes on.
    auto first = std::make_unique<Settings>(path);
    ASSERT_TRUE(first->Ok());
    ASSERT_TRUE(first->SetInt("coins", 300));
    {
        Settings second(path);
        // Being read-only is not a failed opening: Ok stays true and reads work, though LastError
        // explains why writes are refused.
        EXPECT_TRUE(second.Ok());
        EXPECT_TRUE(second.ReadOnly());
        EXPECT_NE(second.LastError().find("another game"), std::string::npos) << second.LastError();
        EXPECT_EQ(second.GetInt("coins"), 300);
        EXPECT_FALSE(second.SetInt("coins", 5));
        EXPECT_FALSE(second.DeleteAll());
        EXPECT_EQ(second.WriteFailures(), 2);
        EXPECT_TRUE(first->SetInt("coins", 310)) << "the first game goes on storing";
        // The second store sees a value written after it was opened, so its reads do not come from
        // a copy made at opening.
        EXPECT_EQ(second.GetInt("coins"), 310);
    }
    EXPECT_FALSE(first->ReadOnly());
    // Destroying the first store gives up its claim; only then can the next one open the file for
    // writing.
    first.reset();
    Settings later(path);
    EXPECT_FALSE(later.ReadOnly());
    EXPECT_TRUE(later.SetInt("coins", 320));
    // Stores in memory share nothing.
    Settings a(":memory:"), b(":memory:");
    EXPECT_TRUE(a.SetInt("k", 1) && b.SetInt("k", 2));
    EXPECT_FALSE(a.ReadOnly() || b.ReadOnly());
}

TEST_F(SettingsFile, TheSaveAndTheDataFolderAreTheUsersOwn) {
    // With this mask new files would normally be 0644 and folders 0755, so the owner-only modes
    // below must come from the code and not from the environment.
    const mode_t old = umask(022);
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    {
        Settings s(path);
        ASSERT_TRUE(s.SetInt("k", 1));
        EXPECT_EQ(mode(path), fs::perms::owner_read | fs::perms::owner_write);
        // The write-ahead log exists only in that journal mode and is normally deleted on the last
        // close, so it is checked conditionally and while the store is open.
        if (fs::exists(path + "-wal")) {
            EXPECT_EQ(mode(path + "-wal"), fs::perms::owner_read | fs::perms::owner_write);
        }
    }
    // A save left open to others by an older version is closed.
    fs::permissions(path,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    { Settings s(path); }
    EXPECT_EQ(mode(path), fs::perms::owner_read | fs::perms::owner_write);
    const fs::path data = dir / "xdg" / "trenchwork";
    engine::io::SetPersistentDataPath(data.string());
    // Called for its side effect of creating the folder; the missing parent "xdg" must come out
    // just as private as the folder itself.
    engine::io::PersistentDataPath();
    EXPECT_EQ(mode(data), fs::perms::owner_all);
    EXPECT_EQ(mode(dir / "xdg"), fs::perms::owner_all);
    engine::io::SetPersistentDataPath("");
    // The mask belongs to the whole process, so it is put back for the tests that follow.
    umask(old);
}
