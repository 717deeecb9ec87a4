#pragma once
// An earlier form of the cloud flow, kept in the scenes; the game calls none of it.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class CloudServicesController : public engine::Component {
public:
    static CloudServicesController* instance;
    bool callbackCalled = false;
    const std::string gameProgressKey = "game_save_data";
    static constexpr int maxRetryTime = 10;
    std::function<void(bool)> callback;  // nothing sets it
    std::string removeAdsKey;            // nothing sets it
    // The overlay message "Synchronizing.." (UIController::ShowOverlayMessageWindow).
    std::function<void(const std::string&, float)> showOverlayMessage;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::function<void(bool)> callback);
    void OnKeyValueStoreInitialised(bool success);
    void InitSync();
    static int GetXPFromData(const std::string& data);
    void SaveGameProgress();

private:
    engine::Routine _SaveRoutine();
    engine::RoutineHandle saveRoutine_;
};
