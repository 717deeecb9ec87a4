#pragma once
// The outside services the game uses, one implementation of each for the
// process. Start-up fills what is missing with the desktop implementations;
// tests put in their own first.
#include <memory>
#include <vector>

#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Consent.h"
#include "platform/GameServices.h"
#include "platform/Network.h"
#include "platform/RemoteConfig.h"
#include "platform/Review.h"

namespace engine {
class Settings;
namespace net {
class HttpClient;
}
}  // namespace engine

struct PlatformServices {
    std::unique_ptr<platform::AdProvider> ads;
    std::unique_ptr<platform::RemoteConfig> remoteConfig;
    std::vector<std::unique_ptr<platform::AnalyticsSink>> analytics;
    bool analyticsInstalled = false;
    std::unique_ptr<platform::GameServicesClient> gameServices;
    std::unique_ptr<platform::ReviewService> review;
    std::unique_ptr<platform::NetworkConnectivity> network;

    static PlatformServices& Get();
    // Drops every service (tests).
    static void Reset();

    // The desktop services for what is still missing: no-fill ads, remote
    // values and analytics batches from the backend base address (when one is
    // set), the event log in the data folder, game services unavailable, no
    // review prompt. `settings` and `http` may be null (then nothing is kept or sent).
    void InstallDesktop(engine::Settings* settings, engine::net::HttpClient* http);

    // File name of the local event log in the data folder.
    static constexpr const char* kEventLogName = "events.jsonl";
};
