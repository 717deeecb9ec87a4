#pragma once
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "FakeCatalog.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/data/DateTime.h"
#include "game/storage/LocalStore.h"

// A store over an in-memory settings table, the small catalog and a manual
// clock (27 Dec 2026 11:00 UTC, local time one hour ahead). `changeRequests`
// counts the store's save requests.
class StoreTest : public ::testing::Test {
public:
    static engine::TimePoint Start() {
        return std::chrono::sys_days{std::chrono::December / 27 / 2026} + std::chrono::hours(11);
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(Start(), std::chrono::hours(1));
    engine::Settings settings{":memory:"};
    FakeCatalog catalog;
    std::unique_ptr<LocalStore> store;
    int changeRequests = 0;

    void SetUp() override {
        engine::Clock::Set(clock);
        MakeStore();
    }
    void TearDown() override {
        store.reset();
        engine::Clock::Set(nullptr);
    }
    // A new store over the same settings, as after a restart.
    void MakeStore() {
        store.reset();
        store = std::make_unique<LocalStore>(settings, catalog);
        catalog.store = store.get();
        store->hooks.saveGameProgress = [this] { ++changeRequests; };
    }
    void Load() { store->LoadUserData(nullptr, nullptr); }
    void Advance(double seconds) { clock->Advance(std::chrono::duration<double>(seconds)); }
    DateTime Now() const { return DateTime::FromTimePoint(clock->UtcNow()); }
};
