/*
 * Holds the process's one set of outside services, built on the first Get. InstallDesktop fills a
 * slot only while it is empty, so a service put in earlier stays and a repeated call adds nothing.
 */
#include "game/services/PlatformServices.h"

#include "engine/io/Files.h"
#include "game/data/BuildConfig.h"

PlatformServices& PlatformServices::Get() {
    static PlatformServices services;
    return services;
}

// Assigns fresh contents to the same static object: references from Get stay valid, but pointers
// taken to the old services do not.
void PlatformServices::Reset() { Get() = PlatformServices{}; }

void PlatformServices::InstallDesktop(engine::Settings* settings, engine::net::HttpClient* http) {
    // Plain http only to a loopback address, and only in a development run.
    const bool loopbackHttp = BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT;
    const std::string& base = BuildConfig::apiPath();
    if (!ads) ads = std::make_unique<platform::DesktopAdProvider>();
    if (!remoteConfig) {
        platform::BackendRemoteConfig::Options o;
        o.base = base;
        o.allowLoopbackHttp = loopbackHttp;
        remoteConfig = std::make_unique<platform::BackendRemoteConfig>(http, o, settings);
    }
    // Guarded by its own flag, not by an empty list: sinks added earlier without setting the flag
    // stay, and the desktop ones go behind them.
    if (!analyticsInstalled) {
        analyticsInstalled = true;
        analytics.push_back(std::make_unique<platform::EventLogSink>(
            engine::io::Join(engine::io::PersistentDataPath(), kEventLogName)));
        if (!base.empty() && http) {
            platform::BackendAnalyticsSink::Options o;
            o.base = base;
            o.allowLoopbackHttp = loopbackHttp;
            analytics.push_back(std::make_unique<platform::BackendAnalyticsSink>(http, o));
        }
    }
    if (!gameServices) gameServices = std::make_unique<platform::UnavailableGameServices>();
    if (!review) review = std::make_unique<platform::DesktopReviewService>();
    if (!network) network = std::make_unique<platform::DesktopNetworkConnectivity>();
}
