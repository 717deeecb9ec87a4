#pragma once
// Sends bare event names to the analytics services: the local event log and,
// with a backend address, batches to the backend. Nothing goes out without
// the player's consent (and nothing in a development run); a refusal drops
// what waits and keeps every service silent.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "platform/Analytics.h"
#include "platform/Consent.h"

class AnalyticsController : public engine::Component {
public:
    static AnalyticsController* instance;

    // The services; the process's (PlatformServices) when empty.
    std::vector<platform::AnalyticsSink*> sinks;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Track(const std::string& eventName);

private:
    // Calls `f` with each service, without gathering them anew.
    template <class F>
    void _ForEachSink(F f) const;
    void _FollowConsent();
    platform::ConsentChoice seen_ = platform::ConsentChoice::Unknown;
};
