#pragma once
// A service component's test: a loaded store, an engine stepped at sixty
// frames a second, and a quiet log.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/storage/StoreFixture.h"

class ServiceTest : public StoreTest {
public:
    engine::Engine engine;

    void SetUp() override {
        StoreTest::SetUp();
        Load();
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Log::SetEcho(true);
        StoreTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
};
