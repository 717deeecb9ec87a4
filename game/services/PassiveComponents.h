#pragma once
// Components placed in the scenes that have no behaviour of their own.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class RemoteSettingsController : public engine::Component {
public:
    static inline RemoteSettingsController* instance = nullptr;
    float camZoom = 0;  // read by nothing
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

class RemoteConfigController : public engine::Component {};
class LocalNotificationController : public engine::Component {};
class RemoteNotificationController : public engine::Component {};
class NetworkConnectivityController : public engine::Component {};
class Store : public engine::Component {};

// A second holder of remote values that the game never creates: it builds
// its defaults and hands them to no service.
class RemoteConfig {
public:
    explicit RemoteConfig(std::function<void()> callback);
    void Fetch();

    std::function<void()> callback;
    int nonRewardAdTimePeriod = 140;
    int levelValue = 100;
    bool onlineMultiplayerEnabled = false;
};
