/*
 * Registers the first copy for the life of the process and turns bursts of save requests into one
 * short wait. When the key-value store reports in, a success shows the overlay message first, and
 * then the callback hears the result at most once until Init clears the flag.
 */
#include "game/services/CloudServicesController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/GameServicesController.h"

CloudServicesController* CloudServicesController::instance = nullptr;

void CloudServicesController::Awake() {
    // A later copy stays in its scene but is never registered.
    if (instance) return;
    instance = this;
    gameObject()->DontDestroyOnLoad();
}

void CloudServicesController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CloudServicesController::Init(std::function<void(bool)>) {
    engine::Log::Info("CloudServicesController_Init");
    callbackCalled = false;
}

void CloudServicesController::OnKeyValueStoreInitialised(bool success) {
    if (success) {
        engine::Log::Info("The cloud store is ready");
        InitSync();
    }
    if (callback && !callbackCalled) {
        callbackCalled = true;
        callback(success);
    }
}

void CloudServicesController::InitSync() {
    if (showOverlayMessage) showOverlayMessage("Synchronizing..", -1);
}

int CloudServicesController::GetXPFromData(const std::string& data) {
    return GameServicesController::GetXPFromData(data);
}

void CloudServicesController::SaveGameProgress() {
    // Each request restarts the wait: calls at 0 and 0.05 s end in one routine finishing at about
    // 0.15 s.
    if (saveRoutine_) StopRoutine(saveRoutine_);
    saveRoutine_ = StartRoutine(_SaveRoutine());
}

engine::Routine CloudServicesController::_SaveRoutine() {
    co_await engine::WaitForSecondsRealtime(GameServicesController::kSaveDebounce);
    // Cleared so that the next request does not try to stop a finished routine.
    saveRoutine_ = {};
}
