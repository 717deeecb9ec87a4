#pragma once
// The sign-in state of the platform's game services and the player store's
// save requests (a 0.1 s debounce). Leaderboards do nothing. Registers the
// first copy and keeps it over scene loads.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/GameServices.h"

class GameServicesController : public engine::Component {
public:
    enum class ConnectionStatus { CONNECTING = 0, NOT_CONNECTED = 1, CONNECTED = 2 };
    using BoolCallback = std::function<void(bool)>;

    static GameServicesController* instance;

    ConnectionStatus connectionStatus = ConnectionStatus::NOT_CONNECTED;
    bool isServiceAvalable = false;  // from the client, before any Login
    bool isCloudInitialized = false;
    bool keyValueStoreChanged = false;
    bool loginFromAppStart = false;
    const std::string gameProgressKey = "game_save_data";
    static constexpr double kSaveDebounce = 0.1;  // seconds

    // The platform client; the process's (PlatformServices) when null.
    platform::GameServicesClient* client = nullptr;
    int savesCompleted = 0;  // debounced saves that ran to the end

    void Awake() override;
    void OnDestroy() override;

    void Init(BoolCallback callback);
    void Login(BoolCallback callback, bool isLoginFromAppStart);
    void Logout(std::function<void()> callback);
    void PostToLeaderboard(long long) {}
    void ShowLeaderboardUI(const std::string&) {}
    void PostAllLeaderBoards() {}
    void SyncWithCloud() {}
    void OnKeyValueStoreInitialised(bool success);
    static int GetXPFromData(const std::string& data);
    void SyncLoad(const std::string& data);
    // The document text, or empty while the cloud store is not ready.
    std::string SyncUpload();
    void SaveGameProgress();

    // The settings window's words for the state.
    static const char* StatusText(ConnectionStatus status);

private:
    platform::GameServicesClient* _Client() const;
    engine::Routine _SaveRoutine();
    engine::RoutineHandle saveRoutine_;
};
