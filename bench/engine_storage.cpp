// A single stored-settings write and read (target: a write under 1 ms).
#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include "engine/storage/Settings.h"

namespace fs = std::filesystem;

namespace {

// Times one-row writes and reads through engine::Settings, on disk and in memory, beside a
// hand-written SQLite insert. Each file benchmark declares its TempDir before the store, so the
// store is destroyed first and the directory is removed after it.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp replaces the six X in place, so it needs this writable string; afterwards tmpl
        // holds the real path.
        std::string tmpl = (fs::temp_directory_path() / "tw-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~TempDir() { fs::remove_all(path); }
};

void Write(benchmark::State& state, const std::string& path) {
    engine::Settings s(path);
    if (!s.Ok()) {
        state.SkipWithError(s.LastError().c_str());
        return;
    }
    std::int64_t i = 0;
    // The key stays the same while the value climbs 1, 2, 3, so each write brings a changed value.
    for (auto _ : state)
        if (!s.SetInt("coins", ++i)) state.SkipWithError("write failed");
}

void BM_SettingsWriteFile(benchmark::State& state) {
    TempDir dir;
    Write(state, (dir.path / "settings.db").string());
}
BENCHMARK(BM_SettingsWriteFile);

void BM_SettingsWriteMemory(benchmark::State& state) { Write(state, ":memory:"); }
BENCHMARK(BM_SettingsWriteMemory);

void BM_SettingsWriteStringFile(benchmark::State& state) {
    TempDir dir;
    engine::Settings s((dir.path / "settings.db").string());
    const std::string doc(2000, 'p');  // a progress document of modest size
    for (auto _ : state)
        if (!s.SetString("progress", doc)) state.SkipWithError("write failed");
}
BENCHMARK(BM_SettingsWriteStringFile);

void BM_SettingsReadFile(benchmark::State& state) {
    TempDir dir;
    engine::Settings s((dir.path / "settings.db").string());
    // Filled before timing, so the read looks up one key among 200 and finds 117, not the default
    // -1.
    for (int k = 0; k < 200; ++k) s.SetInt("key" + std::to_string(k), k);
    for (auto _ : state) benchmark::DoNotOptimize(s.GetInt("key117", -1));
}
BENCHMARK(BM_SettingsReadFile);

// For comparison only: the same write with synchronous=FULL (an fsync per
// commit), which the store does not use.
void BM_RawWriteSynchronousFull(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path / "full.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Prepared once, so the loop times bind, step and reset without parsing SQL.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES('coins', ?1)", -1, &st, nullptr);
    std::int64_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(st, 1, ++i);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("write failed");
        // SQLite refuses to bind a stepped statement until it is reset.
        sqlite3_reset(st);
    }
    // Finalize comes first because sqlite3_close fails with SQLITE_BUSY while a statement is open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawWriteSynchronousFull);

}  // namespace

BENCHMARK_MAIN();
