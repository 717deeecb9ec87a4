/*
 * Decides at start-up whether the stored consent answer is enough or the form must be shown, and
 * then leaves the scene exactly once. Start loads the answer and puts it in force before anything
 * else; if it is still unknown, control waits until Choose is called by the form or by the script
 * action. Both ways end in _GoOn, whose `done_` flag shuts out any later answer.
 */
#include "game/services/ConsentManagementSystem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/common/StartupHooks.h"

ConsentManagementSystem* ConsentManagementSystem::instance = nullptr;

namespace {
// A program without start-up (no process settings) keeps the answer for this run only.
class RunConsentStorage final : public platform::ConsentStorage {
public:
    platform::ConsentChoice Load() override { return choice_; }
    bool Store(platform::ConsentChoice choice) override {
        choice_ = choice;
        return true;
    }

private:
    platform::ConsentChoice choice_ = platform::ConsentChoice::Unknown;
};
}  // namespace

void ConsentManagementSystem::Awake() { instance = this; }

void ConsentManagementSystem::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// A storage set from outside wins; otherwise one is built on first use and kept. Keeping it
// matters for the in-memory kind, where a fresh object at each call would forget the answer just
// given.
platform::ConsentStorage& ConsentManagementSystem::_Storage() {
    if (storage) return *storage;
    if (!ownStorage_) {
        if (const auto& settings = StartupHooks::Get().processSettings) {
            ownStorage_ = std::make_unique<platform::SettingsConsentStorage>(settings());
        } else {
            engine::Log::Warning("Consent: no stored settings in this program; the answer is kept for this run only");
            ownStorage_ = std::make_unique<RunConsentStorage>();
        }
    }
    return *ownStorage_;
}

void ConsentManagementSystem::Start() {
    const platform::ConsentChoice stored = _Storage().Load();
    platform::Consent::Set(stored);
    auto* app = engine::Application::Current();
    const bool headless = app && app->headless();
    // Granted or Refused goes on at once, headless or not. Unknown goes on only in a headless run
    // with `askWhenHeadless` off; with it on, the form shows.
    if (stored != platform::ConsentChoice::Unknown || (headless && !askWhenHeadless)) {
        if (stored == platform::ConsentChoice::Unknown)
            engine::Log::Info("Consent: not asked in a headless run; nothing is sent");
        _GoOn();
        return;
    }
    asking_ = true;
    if (Form) Form->SetActive(true);
}

void ConsentManagementSystem::Choose(bool accepted) {
    if (done_) return;
    const auto choice = accepted ? platform::ConsentChoice::Granted : platform::ConsentChoice::Refused;
    if (!_Storage().Store(choice))
        engine::Log::Warning("Consent: the answer could not be stored; it holds for this run");
    // A failed store does not stop the answer from taking effect. It must be in force before
    // _GoOn, since the next scene may read it as it starts.
    platform::Consent::Set(choice);
    engine::Log::Info(std::string("Consent: ") + platform::ToString(choice));
    asking_ = false;
    if (Form) Form->SetActive(false);
    _GoOn();
}

void ConsentManagementSystem::_GoOn() {
    if (done_) return;
    // Set before `goOn` runs, so a call coming back in from there does nothing.
    done_ = true;
    engine::Log::Info("Initialize method is called");
    if (goOn) goOn();
    else engine::Engine::Current().scenes().LoadScene("LoadingScene");
}

void ConsentManagementSystem::RegisterScriptAction() {
    using Json = engine::Application::Json;
    // Captures nothing and finds `instance` when the action runs, so it can be registered before
    // the component exists.
    engine::Application::RegisterScriptAction("consent", [](const Json& line, std::string& error) {
        // `contains` must come first, because reading an absent key of a const json object is
        // undefined. A missing or non-string choice becomes empty text and gets the same error as
        // an unknown word.
        const std::string choice =
            line.contains("choice") && line["choice"].is_string() ? line["choice"].get<std::string>() : "";
        if (choice != "accept" && choice != "refuse") {
            error = "\"consent\" needs a \"choice\" of \"accept\" or \"refuse\"";
            return false;
        }
        if (!instance || !instance->asking()) {
            error = "the consent form is not showing";
            return false;
        }
        instance->Choose(choice == "accept");
        return true;
    });
}
