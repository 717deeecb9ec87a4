/*
 * Tracks sign-in with the platform client and turns the player store's change requests into
 * delayed uploads. Login and Logout write the same status here and in PlayServicesController,
 * which does the comparing and uploading. A store change runs through the hook set in Awake to
 * SaveGameProgress, waits out the debounce and ends in UploadIfSynced. SyncLoad and SyncUpload
 * work only after OnKeyValueStoreInitialised has reported success.
 */
#include "game/services/GameServicesController.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayServicesController.h"
#include "game/storage/LocalStore.h"

GameServicesController* GameServicesController::instance = nullptr;

void GameServicesController::Awake() {
    connectionStatus = ConnectionStatus::NOT_CONNECTED;
    platform::GameServicesClient* c = _Client();
    // Read before the duplicate check, so a later copy knows the availability as well.
    isServiceAvalable = c && c->IsAvailable();
    if (instance) return;  // a later copy stays an ordinary object of its scene
    instance = this;
    gameObject()->DontDestroyOnLoad();
    // The player store's change requests go through while the cloud flow is there.
    if (LocalStore::instance)
        LocalStore::instance->hooks.saveGameProgress = [] {
            // Changes made while the document is being built are ignored; otherwise building it
            // could ask for another save.
            PlayServicesController* play = PlayServicesController::instance;
            if (play && !play->buildingDocument() && GameServicesController::instance)
                GameServicesController::instance->SaveGameProgress();
        };
}

void GameServicesController::OnDestroy() {
    // Only the registered copy takes the hook away. A later copy leaving with its scene must not
    // cut off saving.
    if (instance != this) return;
    instance = nullptr;
    if (LocalStore::instance) LocalStore::instance->hooks.saveGameProgress = nullptr;
}

platform::GameServicesClient* GameServicesController::_Client() const {
    return client ? client : PlatformServices::Get().gameServices.get();
}

const char* GameServicesController::StatusText(ConnectionStatus status) {
    switch (status) {
        case ConnectionStatus::CONNECTING: return "Connecting";
        case ConnectionStatus::CONNECTED: return "Connected";
        case ConnectionStatus::NOT_CONNECTED: break;
    }
    return "Connect";
}

void GameServicesController::Init(BoolCallback callback) { Login(std::move(callback), true); }

void GameServicesController::Login(BoolCallback callback, bool isLoginFromAppStart) {
    keyValueStoreChanged = false;
    platform::GameServicesClient* c = _Client();
    // Availability was read once in Awake, so a client that becomes available later is still
    // turned down here. The callback gets false at once, without any change of status.
    if (!isServiceAvalable || !c) {
        if (callback) callback(false);
        return;
    }
    loginFromAppStart = isLoginFromAppStart;
    connectionStatus = ConnectionStatus::CONNECTING;
    if (PlayServicesController::instance)
        PlayServicesController::instance->connectionStatus = PlayServicesController::ConnectionStatus::CONNECTING;
    // The answer may come after either controller is gone, so the lambda captures neither and
    // looks both up when it runs. The callback is told the result in both cases, after Synchronize
    // has been started.
    c->SignIn([callback = std::move(callback)](bool signedIn) {
        if (instance)
            instance->connectionStatus = signedIn ? ConnectionStatus::CONNECTED : ConnectionStatus::NOT_CONNECTED;
        if (PlayServicesController* play = PlayServicesController::instance) {
            play->connectionStatus = signedIn ? PlayServicesController::ConnectionStatus::CONNECTED
                                              : PlayServicesController::ConnectionStatus::NOT_CONNECTED;
            // Signed in: compare with the cloud copy before anything is uploaded.
            if (signedIn) play->Synchronize(nullptr, true);
        }
        if (callback) callback(signedIn);
    });
}

void GameServicesController::Logout(std::function<void()> callback) {
    // While not connected, which includes a sign-in still under way, nothing happens and the
    // callback is not called.
    if (connectionStatus != ConnectionStatus::CONNECTED) return;
    if (platform::GameServicesClient* c = _Client()) c->SignOut();
    connectionStatus = ConnectionStatus::NOT_CONNECTED;
    if (PlayServicesController::instance)
        PlayServicesController::instance->connectionStatus = PlayServicesController::ConnectionStatus::NOT_CONNECTED;
    if (callback) callback();
}

void GameServicesController::OnKeyValueStoreInitialised(bool success) {
    engine::Log::Info(success ? "The cloud store is ready" : "The cloud store could not be initialised");
    if (success) isCloudInitialized = true;
}

int GameServicesController::GetXPFromData(const std::string& data) {
    // With exceptions switched off, unreadable text gives a discarded value instead of a throw.
    // Every failure in this method comes back as -1.
    const auto json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return -1;
    const auto xp = json.find("xp");
    if (xp == json.end() || !xp->is_number()) return -1;
    const double v = xp->get<double>();
    // The range is tested on the double, because converting a value outside int is undefined. The
    // negated form also catches NaN. For example 12.9 gives 12, while 3000000000 gives -1.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return -1;
    return int(v);
}

void GameServicesController::SyncLoad(const std::string& data) {
    if (!isCloudInitialized) return;
    engine::Log::Info("SyncLoad");
    const auto json = LocalStore::Json::parse(data, nullptr, false);
    // The tests run left to right, so discarded text never reaches SetUserData and a missing store
    // is not dereferenced.
    if (json.is_discarded() || !LocalStore::instance || !LocalStore::instance->SetUserData(json))
        engine::Log::Warning("Cloud: the cloud document was refused; nothing changed");
}

std::string GameServicesController::SyncUpload() {
    engine::Log::Info("step_3");
    // An empty string means there is nothing to upload, which a caller must tell apart from a
    // document.
    if (!isCloudInitialized || !LocalStore::instance) return {};
    engine::Log::Info("SyncUpload");
    return LocalStore::instance->GetUserData().dump();
}

void GameServicesController::SaveGameProgress() {
    // Each request replaces the waiting one. Requests at 0 s, 0.05 s and 0.12 s end in one upload
    // at about 0.22 s, with the latest state of the store.
    if (saveRoutine_) StopRoutine(saveRoutine_);
    saveRoutine_ = StartRoutine(_SaveRoutine());
}

engine::Routine GameServicesController::_SaveRoutine() {
    co_await engine::WaitForSecondsRealtime(kSaveDebounce);
    // Cleared before the upload, so a save request raised during it starts a new routine and does
    // not stop the one that is running.
    saveRoutine_ = {};
    ++savesCompleted;
    if (PlayServicesController::instance) PlayServicesController::instance->UploadIfSynced();
}
