/*
 * Forwards event names to a set of sinks, gated by the consent in force at that moment. Awake
 * installs a hook through which battle code reaches Track, and Update gives the sinks the time to
 * work with. Both paths call _FollowConsent first, so a change of answer is noticed by polling, at
 * the latest on the next frame.
 */
#include "game/services/AnalyticsController.h"

#include "engine/core/Time.h"
#include "game/battle/director/BattleHooks.h"
#include "game/data/BuildConfig.h"
#include "game/services/PlatformServices.h"

AnalyticsController* AnalyticsController::instance = nullptr;

void AnalyticsController::Awake() {
    instance = this;
    seen_ = platform::Consent::Current();
    // Looks up `instance` on each call instead of capturing `this`, so the hook never holds a dead
    // component.
    BattleHooks::Get().track = [](const std::string& event) {
        if (instance) instance->Track(event);
    };
}

void AnalyticsController::OnDestroy() {
    // A replaced copy must not clear the hook that the newer one relies on.
    if (instance != this) return;
    instance = nullptr;
    BattleHooks::Get().track = nullptr;
}

template <class F>
void AnalyticsController::_ForEachSink(F f) const {
    if (!sinks.empty()) {
        for (platform::AnalyticsSink* s : sinks) f(*s);
        return;
    }
    for (const auto& s : PlatformServices::Get().analytics) f(*s);
}

void AnalyticsController::_FollowConsent() {
    const platform::ConsentChoice now = platform::Consent::Current();
    if (now == seen_) return;
    seen_ = now;
    // Acts only on a change: Granted to Refused discards once, while a refusal already in force at
    // Awake discards nothing.
    if (now == platform::ConsentChoice::Refused) _ForEachSink([](platform::AnalyticsSink& s) { s.Discard(); });
}

void AnalyticsController::Track(const std::string& eventName) {
    _FollowConsent();
    if (BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT) return;
    if (!platform::Consent::Granted() || eventName.empty()) return;
    _ForEachSink([&](platform::AnalyticsSink& s) { s.LogEvent(eventName); });
}

void AnalyticsController::Update() {
    _FollowConsent();
    if (!platform::Consent::Granted()) return;
    const double now = engine::Time::realtimeSinceStartup();
    _ForEachSink([now](platform::AnalyticsSink& s) { s.Update(now); });
}
