// The consent gate: asked on a first run, the answer kept and honoured; and
// the real executable going on from the form to the battle after a choice.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/services/ConsentManagementSystem.h"

namespace {

struct MemoryStorage : platform::ConsentStorage {
    platform::ConsentChoice stored = platform::ConsentChoice::Unknown;
    platform::ConsentChoice Load() override { return stored; }
    bool Store(platform::ConsentChoice c) override {
        stored = c;
        return true;
    }
};

TEST(Consent, AskedOnceAndTheAnswerKept) {
    using C = platform::ConsentChoice;
    struct Case {
        const char* name;
        C stored;
        std::optional<bool> answer;  // the player's press, when asked
        bool asks;
        C after;
    };
    const Case cases[] = {
        {"first run, accepted", C::Unknown, true, true, C::Granted},
        {"first run, refused", C::Unknown, false, true, C::Refused},
        {"accepted before", C::Granted, std::nullopt, false, C::Granted},
        {"refused before", C::Refused, std::nullopt, false, C::Refused},
    };
    engine::Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        MemoryStorage storage;
        storage.stored = c.stored;
        int wentOn = 0;
        engine::GameObject* go = engine::GameObject::Create("Consent");
        go->SetActive(false);
        auto* gate = go->AddComponent<ConsentManagementSystem>();
        gate->storage = &storage;
        gate->goOn = [&] { ++wentOn; };
        go->SetActive(true);
        engine.Step(1.0 / 60);
        EXPECT_EQ(gate->asking(), c.asks);
        EXPECT_EQ(wentOn, c.asks ? 0 : 1);
        if (c.answer) {
            gate->Choose(*c.answer);
            gate->Choose(!*c.answer);  // a second press changes nothing
        }
        EXPECT_EQ(wentOn, 1);
        EXPECT_EQ(storage.stored, c.after);
        EXPECT_EQ(platform::Consent::Current(), c.after);
    }
    platform::Consent::Set(platform::ConsentChoice::Unknown);
    engine::Log::SetEcho(true);
}

// The real executable on a first run: the form asks, the player accepts, the game goes on to the battle.
TEST(Consent, TheGameGoesOnFromTheFormAfterAChoice) {
    const std::string base = std::string(TW_TEST_BINARY_DIR) + "/consent_run";
    const std::string settings = base + "_settings.db", script = base + ".jsonl", summary = base + "_summary.json";
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
    {
        std::ofstream out(script);
        out << "{\"t\": 1, \"do\": \"consent\", \"choice\": \"refuse\"}\n{\"t\": 30, \"do\": \"quit\"}\n";
    }
    const std::string command = std::string(TW_TEST_BINARY_DIR) +
                                "/app/trenchwork --headless --scene ConsentScene --seed 1 --settings '" + settings +
                                "' --script '" + script + "' --summary '" + summary + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(summary);
    const auto s = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["errors"], 0);
    EXPECT_EQ(s["director_initialised"], true);
    EXPECT_EQ(engine::Settings(settings).GetInt(platform::SettingsConsentStorage::kKey), 2);
    // Answered before: the form is not shown again, so a scripted press finds none and the run fails.
    {
        std::ofstream out(script);
        out << "{\"t\": 1, \"do\": \"consent\", \"choice\": \"accept\"}\n{\"t\": 5, \"do\": \"quit\"}\n";
    }
    EXPECT_NE(std::system(command.c_str()), 0);
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((settings + suffix).c_str());
}

}  // namespace
