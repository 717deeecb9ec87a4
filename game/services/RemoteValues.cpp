/*
 * Runs one fetch-then-activate sequence against the remote configuration service and writes the
 * resulting difficulty into the battle's own variable, to which DifficultyValue is a reference.
 * Control passes from Start to _OnFetched and, on success, to _OnActivated; finished_ turns true
 * at whichever step ends the sequence. The static reads have no component to ask, so they go
 * through s_config, which Start fills and OnDestroy clears.
 */
#include "game/services/RemoteValues.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/PlatformServices.h"
#include "game/storage/LocalStore.h"

namespace {
// Narrows by clamping, so an oversized remote number stays at the end of the int range instead of
// wrapping: 3000000000 becomes 2147483647.
int ToInt(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

platform::RemoteConfig* RemoteValues::_Config() const {
    return config ? config : PlatformServices::Get().remoteConfig.get();
}

// Without a service, or when it has no number for the key, the result is the built-in 8.
int RemoteValues::InterValue() {
    platform::RemoteConfig* c = s_config ? s_config : PlatformServices::Get().remoteConfig.get();
    const auto v = c ? c->GetInt(kInterstitialLevelKey) : std::nullopt;
    return v ? ToInt(*v) : kInterstitialLevelDefault;
}

int RemoteValues::DifficultySystemValue() {
    platform::RemoteConfig* c = s_config ? s_config : PlatformServices::Get().remoteConfig.get();
    const auto v = c ? c->GetInt(kDifficultyKey) : std::nullopt;
    return v ? ToInt(*v) : kDifficultyDefault;
}

void RemoteValues::Start() {
    platform::RemoteConfig* c = _Config();
    // Set before the availability check, so the static reads use this component's service even
    // when Start leaves early. A null config makes them fall back to the process's service.
    s_config = config;
    if (!c || !c->Available()) {
        engine::Log::Info(std::string("Remote values: not available (") +
                          (c ? (platform::Consent::Granted() ? "no backend address" : "no consent") : "no service") +
                          ")");
        finished_ = true;
        return;
    }
    c->SetDefaults({{kInterstitialLevelKey, kInterstitialLevelDefault}, {kDifficultyKey, kDifficultyDefault}});
    engine::Log::Info("Fetching data...");
    c->Fetch(alive_.Guard([this](bool ok) { _OnFetched(ok); }));
}

void RemoteValues::OnDestroy() {
    alive_.End();
    // Another component may have started since and put its own service here; the comparison leaves
    // that one in place.
    if (s_config == config) s_config = nullptr;
}

void RemoteValues::_OnFetched(bool ok) {
    platform::RemoteConfig* c = _Config();
    engine::Log::Info(ok ? "Fetch completed successfully!" : "Fetch encountered an error.");
    const platform::FetchInfo& info = c->LastFetch();
    // The recorded status decides the path; `ok` serves the log line alone. Success returns from
    // inside the switch because activation is still to come, while the other outcomes fall through
    // to finished_ at the end.
    switch (info.status) {
        case platform::FetchStatus::Success: {
            engine::Log::Info("Remote data loaded and ready (last fetch time " + info.fetchTime + ").");
            if (auto other = c->GetInt(kOtherDifficultyKey))
                engine::Log::Info("DifficultySystemValue " + std::to_string(*other));
            // The value active now (the default 1, or what an earlier activation left)
            // serves until the fetched one is activated.
            DifficultyValue = DifficultySystemValue();
            if (LocalStore* store = LocalStore::instance) {
                store->SetData("RemoteConfigCutscene", 0);
                store->SetData("RemoteConfigRadio", 0);
            }
            // The activation's result is ignored: _OnActivated reads whatever value is active by
            // then.
            c->Activate(alive_.Guard([this](bool) { _OnActivated(); }));
            return;
        }
        case platform::FetchStatus::Failure:
            if (info.failure == platform::FetchFailure::Throttled)
                engine::Log::Info("Fetch throttled until " + info.throttledUntil);
            else if (info.failure == platform::FetchFailure::Error)
                engine::Log::Info("Fetch failed for unknown reason");
            break;
        case platform::FetchStatus::Pending: engine::Log::Info("Latest Fetch call still pending."); break;
        case platform::FetchStatus::NoFetchYet: break;
    }
    // A failed fetch leaves DifficultyValue as it was (5 from the start of the process).
    finished_ = true;
}

void RemoteValues::_OnActivated() {
    DifficultyValue = DifficultySystemValue();
    engine::Log::Info("Difficulty Value is: " + std::to_string(DifficultyValue));
    finished_ = true;
}
