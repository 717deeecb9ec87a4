/*
 * Construction stores the callback without calling it, turns the three default fields into text in
 * a local map and logs; Fetch only logs and starts no request.
 */
#include "game/services/PassiveComponents.h"

#include <map>

#include "engine/core/Log.h"

RemoteConfig::RemoteConfig(std::function<void()> cb) : callback(std::move(cb)) {
    const std::map<std::string, std::string> defaults = {
        {"non_reward_ad_time_period", std::to_string(nonRewardAdTimePeriod)},
        {"online_multiplayer_enabled", onlineMultiplayerEnabled ? "true" : "false"},
        {"level_value", std::to_string(levelValue)}};
    (void)defaults;
    engine::Log::Info("RemoteConfig configured and ready!");
}

void RemoteConfig::Fetch() { engine::Log::Info("RemoteConfig fetching data..."); }
