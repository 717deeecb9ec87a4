#pragma once
// The cloud copy of the progress document, under the record "game_save_data".
// Synchronize reads the cloud copy and keeps the one with more experience:
// a lower cloud copy is overwritten by the local progress, an equal or higher
// one is applied here. Saves upload only after a completed synchronisation.
// Reads and writes never overlap (the second is refused), and a cloud
// operation that does not finish within `cloudTimeout` seconds fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/services/Liveness.h"
#include "platform/GameServices.h"

class PlayServicesController : public engine::Component {
public:
    enum class ConnectionStatus { CONNECTING = 0, NOT_CONNECTED = 1, CONNECTED = 2 };
    using Callback = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;
    using DataCallback = std::function<void(const std::string&)>;

    static PlayServicesController* instance;
    static constexpr const char* m_saveFileName = "game_save_data";
    static constexpr const char* kFailed = "FAILED";

    ConnectionStatus connectionStatus = ConnectionStatus::NOT_CONNECTED;
    bool synced = false;
    bool synchronizeWindowNeeded = false;
    double cloudTimeout = 15;  // seconds of real time

    // The platform client; the process's (PlatformServices) when null.
    platform::GameServicesClient* client = nullptr;
    // The interface (the overlay message window, the restart); each does nothing while unset.
    struct Hooks {
        std::function<void(const std::string& text, float seconds)> showOverlayMessage;
        std::function<void()> closeOverlayMessage;
        std::function<void()> restart;  // unset: StartupHooks::Restart(false)
    };
    Hooks hooks;
    // Unset: Utils::IsNetworkConnected.
    std::function<bool()> networkReachable;

    void Awake() override;
    void OnDestroy() override;

    void SaveGameProgress();
    // The end of a debounced save: uploads when reachable and synchronised.
    void UploadIfSynced();
    void SaveDataToCloud(BoolCallback callback);
    void LoadDataFromCloud(DataCallback callback);
    void ProcessCloudData(const std::optional<platform::GameServicesClient::Bytes>& cloudData);
    static std::string BytesToString(const platform::GameServicesClient::Bytes& bytes);
    static platform::GameServicesClient::Bytes StringToBytes(const std::string& text);
    void Synchronize(Callback callback, bool restartAppNeeded);
    static int GetXPFromData(const std::string& data);
    void SyncLoad(const std::string& data, Callback callback, bool restartNeeded);
    void SyncUpload(Callback callback);

    bool isProcessing() const { return reading_ || writing_; }
    bool reading() const { return reading_; }
    bool writing() const { return writing_; }
    // The text of the last read, and of the write under way.
    const std::string& loadedData() const { return readData_; }
    const std::string& writeData() const { return writeData_; }
    // While the document is built for a write: the reads that fill in missing
    // stored values are no change of progress.
    bool buildingDocument() const { return buildingDocument_; }

private:
    platform::GameServicesClient* _Client() const;
    bool _Reachable() const;
    void _CloseOverlay();
    void _FinishWrite(bool ok);
    engine::Routine _SaveRoutine();
    engine::Routine LoadDataFromCloudRoutin(DataCallback callback, std::uint64_t generation);
    engine::Routine _WriteTimeout(std::uint64_t generation);

    engine::RoutineHandle saveRoutine_;
    bool reading_ = false, writing_ = false, buildingDocument_ = false;
    std::string readData_, writeData_;
    BoolCallback saveDataToCloudCallback;
    std::uint64_t readGeneration_ = 0, writeGeneration_ = 0;
    Liveness alive_;
};
