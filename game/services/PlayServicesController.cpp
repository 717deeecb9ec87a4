/*
 * Keeps the player's document in step with one cloud record. Synchronize reads the record,
 * compares its XP with the local one and either takes the cloud copy or uploads the local one;
 * `synced` then opens the way for the debounced saves of SaveGameProgress. Reads and writes
 * exclude each other, and each has a per-frame routine that gives up after `cloudTimeout`.
 * Generation numbers tie a client's answer to the request it belongs to, so an answer after the
 * timeout changes nothing.
 */
#include "game/services/PlayServicesController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/common/StartupHooks.h"
#include "game/common/UtilsCommon.h"
#include "game/services/GameServicesController.h"
#include "game/services/PlatformServices.h"
#include "game/storage/LocalStore.h"

PlayServicesController* PlayServicesController::instance = nullptr;

void PlayServicesController::Awake() {
    connectionStatus = ConnectionStatus::NOT_CONNECTED;
    if (instance) return;
    instance = this;
    gameObject()->DontDestroyOnLoad();
}

void PlayServicesController::OnDestroy() {
    // The client may still answer after this; the guarded callbacks then do nothing instead of
    // touching a destroyed component.
    alive_.End();
    if (instance == this) instance = nullptr;
}

platform::GameServicesClient* PlayServicesController::_Client() const {
    return client ? client : PlatformServices::Get().gameServices.get();
}

bool PlayServicesController::_Reachable() const {
    return networkReachable ? networkReachable() : UtilsCommon::IsNetworkConnected();
}

void PlayServicesController::_CloseOverlay() {
    if (hooks.closeOverlayMessage) hooks.closeOverlayMessage();
}

void PlayServicesController::SaveGameProgress() {
    // Restarts the wait on each request, so a burst of changes leads to one upload after the last
    // of them.
    if (saveRoutine_) StopRoutine(saveRoutine_);
    saveRoutine_ = StartRoutine(_SaveRoutine());
}

engine::Routine PlayServicesController::_SaveRoutine() {
    co_await engine::WaitForSecondsRealtime(GameServicesController::kSaveDebounce);
    saveRoutine_ = {};
    UploadIfSynced();
}

void PlayServicesController::UploadIfSynced() {
    // Until a synchronisation has settled which copy counts, a save here could overwrite a better
    // cloud document.
    if (!_Reachable() || !synced) return;
    SaveDataToCloud(nullptr);
    if (GameServicesController::instance) GameServicesController::instance->PostAllLeaderBoards();
}

void PlayServicesController::SaveDataToCloud(BoolCallback callback) {
    platform::GameServicesClient* c = _Client();
    // Refused before the callback is stored, so a pending write keeps its own callback. The
    // refused caller hears `false` at once.
    if (isProcessing() || connectionStatus != ConnectionStatus::CONNECTED || !c || !LocalStore::instance) {
        if (callback) callback(false);
        return;
    }
    saveDataToCloudCallback = std::move(callback);
    buildingDocument_ = true;
    writeData_ = LocalStore::instance->GetUserData().dump();
    buildingDocument_ = false;
    engine::Log::Info("saving data to cloud");
    // Set before the client is called, since a completion arriving inside WriteRecord would
    // otherwise be taken for a late one and dropped.
    writing_ = true;
    const std::uint64_t generation = ++writeGeneration_;
    StartRoutine(_WriteTimeout(generation));
    c->WriteRecord(m_saveFileName, StringToBytes(writeData_), alive_.Guard([this, generation](bool ok) {
        if (generation != writeGeneration_ || !writing_) return;  // timed out meanwhile
        _FinishWrite(ok);
    }));
}

engine::Routine PlayServicesController::_WriteTimeout(std::uint64_t generation) {
    const double start = engine::Time::realtimeSinceStartup();
    // Ends by itself when the write finishes. The generation test also stops an old watcher from
    // timing a newer write that has raised `writing_` again.
    while (writing_ && generation == writeGeneration_) {
        if (engine::Time::realtimeSinceStartup() - start >= cloudTimeout) {
            engine::Log::Warning("Cloud: the write did not finish in time");
            ++writeGeneration_;  // a late completion is ignored
            _FinishWrite(false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Frees the state before running the callback, which may therefore start the next save and store a
// callback of its own.
void PlayServicesController::_FinishWrite(bool ok) {
    writing_ = false;
    BoolCallback callback = std::move(saveDataToCloudCallback);
    saveDataToCloudCallback = nullptr;
    if (callback) callback(ok);
}

void PlayServicesController::LoadDataFromCloud(DataCallback callback) {
    platform::GameServicesClient* c = _Client();
    if (isProcessing() || !c) {
        // One cloud operation at a time: the read is refused, not mixed into the other.
        engine::Log::Warning("Cloud: a read was refused while another cloud operation is pending");
        if (callback) callback(kFailed);
        return;
    }
    reading_ = true;
    // Emptied so that a missing record reads as empty text and not as the result of an earlier
    // read.
    readData_.clear();
    const std::uint64_t generation = ++readGeneration_;
    c->ReadRecord(
        m_saveFileName,
        alive_.Guard([this, generation](bool ok, const std::optional<platform::GameServicesClient::Bytes>& bytes) {
            // An answer to read 4 that arrives after its timeout has raised the counter to 5 is
            // dropped here.
            if (generation != readGeneration_ || !reading_) return;
            if (ok) ProcessCloudData(bytes);
            else readData_ = kFailed;
            reading_ = false;
        }));
    // The client's answer only fills `readData_`; the caller is told from this routine. An answer
    // given inside ReadRecord has already lowered `reading_`, so the loop is skipped and the
    // result handed on.
    StartRoutine(LoadDataFromCloudRoutin(std::move(callback), generation));
}

engine::Routine PlayServicesController::LoadDataFromCloudRoutin(DataCallback callback, std::uint64_t generation) {
    const double start = engine::Time::realtimeSinceStartup();
    while (reading_ && generation == readGeneration_) {
        if (engine::Time::realtimeSinceStartup() - start >= cloudTimeout) {
            engine::Log::Warning("Cloud: the read did not finish in time");
            ++readGeneration_;
            readData_ = kFailed;
            reading_ = false;
            break;
        }
        co_await engine::NextFrame{};
    }
    // Copied because the callback may start another read, which clears `readData_`.
    const std::string data = readData_;
    if (callback) callback(data);
}

void PlayServicesController::ProcessCloudData(const std::optional<platform::GameServicesClient::Bytes>& cloudData) {
    // Leaves `readData_` empty: a successful read without a document, which Synchronize answers
    // with an upload, unlike `kFailed`.
    if (!cloudData || cloudData->empty()) {
        engine::Log::Info("No Data saved to the cloud");
        return;
    }
    readData_ = BytesToString(*cloudData);
}

std::string PlayServicesController::BytesToString(const platform::GameServicesClient::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

platform::GameServicesClient::Bytes PlayServicesController::StringToBytes(const std::string& text) {
    return platform::GameServicesClient::Bytes(text.begin(), text.end());
}

int PlayServicesController::GetXPFromData(const std::string& data) {
    return GameServicesController::GetXPFromData(data);
}

void PlayServicesController::Synchronize(Callback callback, bool restartAppNeeded) {
    // Lowered first, so a failed or skipped synchronisation leaves the debounced saves off.
    synced = false;
    if (!_Reachable() || connectionStatus != ConnectionStatus::CONNECTED) {
        if (callback) callback();
        return;
    }
    if (synchronizeWindowNeeded && hooks.showOverlayMessage) hooks.showOverlayMessage("Synchronizing..", -1);
    LoadDataFromCloud([this, callback = std::move(callback), restartAppNeeded](const std::string& data) {
        // After a failed read it is unknown what the cloud holds, so nothing is uploaded over it.
        if (data == kFailed) {
            _CloseOverlay();
            if (callback) callback();
            return;
        }
        if (data.empty()) {
            engine::Log::Info("test_3");
            SyncUpload(callback);
            return;
        }
        engine::Log::Info("test_4");
        const int local = LocalStore::instance ? LocalStore::instance->xp() : 0;
        // The higher XP wins and a tie takes the cloud copy: cloud 120 against local 150 uploads,
        // 150 against 150 loads. Without a local store the local XP counts as 0.
        if (GetXPFromData(data) < local) SyncUpload(callback);
        else SyncLoad(data, callback, restartAppNeeded);
    });
}

void PlayServicesController::SyncLoad(const std::string& data, Callback callback, bool restartNeeded) {
    engine::Log::Info("SyncLoad");
    _CloseOverlay();
    // With exceptions off, bad text gives a discarded value, which is tested before SetUserData
    // can see it.
    const auto json = LocalStore::Json::parse(data, nullptr, false);
    if (json.is_discarded() || !LocalStore::instance || !LocalStore::instance->SetUserData(json)) {
        // Neither copy is touched, and saves stay off until a synchronisation completes.
        engine::Log::Warning("Cloud: the cloud document was refused; nothing changed");
        if (callback) callback();
        return;
    }
    synced = true;
    if (restartNeeded) {
        if (hooks.restart) hooks.restart();
        else StartupHooks::Restart(false);
    }
    if (callback) callback();
}

void PlayServicesController::SyncUpload(Callback callback) {
    engine::Log::Info("SyncUpload");
    // Raised before the write and kept whatever it reports, so later saves go up even if this one
    // fails.
    synced = true;
    // The callback runs whether the write succeeds, fails, times out or is refused, so whoever
    // waits on Synchronize is not held up.
    SaveDataToCloud([callback = std::move(callback)](bool ok) {
        engine::Log::Info(std::string("SyncUpload success: ") + (ok ? "True" : "False"));
        if (callback) callback();
    });
    // Does not wait for the write to end, so the player is free while it is still under way.
    _CloseOverlay();
}
