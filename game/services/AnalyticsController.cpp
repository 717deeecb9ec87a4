#include "game/services/AnalyticsController.h"

#include "engine/core/Time.h"
#include "game/battle/director/BattleHooks.h"
#include "game/data/BuildConfig.h"
#include "game/services/PlatformServices.h"

AnalyticsController* AnalyticsController::instance = nullptr;

void AnalyticsController::Awake() {
    instance = this;
    seen_ = platform::Consent::Current();
    BattleHooks::Get().track = [](const std::string& event) {
        if (instance) instance->Track(event);
    };
}

void AnalyticsController::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    BattleHooks::Get().track = nullptr;
}

std::vector<platform::AnalyticsSink*> AnalyticsController::_Sinks() const {
    if (!sinks.empty()) return sinks;
    std::vector<platform::AnalyticsSink*> out;
    for (const auto& s : PlatformServices::Get().analytics) out.push_back(s.get());
    return out;
}

void AnalyticsController::_FollowConsent() {
    const platform::ConsentChoice now = platform::Consent::Current();
    if (now == seen_) return;
    seen_ = now;
    if (now == platform::ConsentChoice::Refused)
        for (platform::AnalyticsSink* s : _Sinks()) s->Discard();
}

void AnalyticsController::Track(const std::string& eventName) {
    _FollowConsent();
    if (BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT) return;
    if (!platform::Consent::Granted() || eventName.empty()) return;
    for (platform::AnalyticsSink* s : _Sinks()) s->LogEvent(eventName);
}

void AnalyticsController::Update() {
    _FollowConsent();
    if (!platform::Consent::Granted()) return;
    for (platform::AnalyticsSink* s : _Sinks()) s->Update(engine::Time::realtimeSinceStartup());
}
