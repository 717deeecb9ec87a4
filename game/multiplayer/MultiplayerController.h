#pragma once
// One multiplayer session (a scene component, reached through `instance`): its
// mode, the two players, the envelope every message travels in, the receiver
// that dispatches by name, the unit snapshot every 3 s, the latency probe and
// the start and restart of the shared battle (campaign mission 101).
//
// LOCAL_WIFI travels over the local network (LocalServerObjectCtrl,
// LocalClientObjectCtrl); NPC is a game against the bot (MC_NPCHelperCtrl) and
// exchanges no messages. Received texts reach `OnEventReceived` on the main
// thread, from the network pump (MultiplayerNetworkSystem).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/System.h"
#include "game/data/Data.h"
#include "game/data/UserData.h"

class MC_LocalHelperCtrl;
class MC_NPCHelperCtrl;
class MultiplayerEventHelperCtrl;

class MultiplayerController : public engine::Component {
public:
    using Json = nlohmann::ordered_json;

    // Who a received envelope comes from: this device's own transport (its
    // connection events) or the peer of this session. The transport drops
    // everything from other peers before it gets here.
    enum class Sender { Transport, Peer };

    // Where the local game listens and announces itself. The announce address
    // is the local network's broadcast address unless set otherwise.
    struct NetworkSettings {
        std::string bindAddress = "0.0.0.0";
        int gamePort = 27960;
        std::string announceAddress = "255.255.255.255";
        int announcePort = 27961;
        double announceInterval = 0.5;   // seconds of real time between announcements
        double hostEntryLifetime = 2.0;  // seconds a found host stays listed after it was heard
    };
    static NetworkSettings& Network();

    // Calls into the lobby and the windows, set by the interface; each does
    // nothing while unset.
    struct Hooks {
        std::function<bool()> lobbyOpen;  // the local game window (LocalGameWindowCtrl)
        std::function<void()> lobbyRefresh;
        std::function<void()> lobbyBack;  // its back button
        std::function<void()> closeMultiplayerWindows;
        std::function<void()> closeMultiplayerResultWindow;
    };
    static Hooks& GetHooks();

    static MultiplayerController* instance;

    Data::MultiplayerMode mode = Data::MultiplayerMode::NONE;
    std::unique_ptr<MC_LocalHelperCtrl> localHelper;
    std::unique_ptr<MC_NPCHelperCtrl> npcHelper;
    std::unique_ptr<MultiplayerEventHelperCtrl> eventHelper;
    bool isHost = false;
    bool opponentConnected = false;
    std::string localMultiplayerOpponentName;
    std::string localMultiplayerConnectedIP;
    Data::UserData player, opponent;
    float latency = 0.f;
    // A multiplayer battle was started in this session (accepts "restartGame").
    bool gameStarted = false;
    // The host's draw for the shared battle, sent with "startGame" so both
    // sides play the same battle; 0: none.
    std::uint32_t sessionSeed = 0;

    MultiplayerController();
    ~MultiplayerController() override;
    void Awake() override;
    void OnDestroy() override;

    void InitLocalMultiplayer();
    void InitNPCMultiplayer();
    void CreateQuickGame(Data::MultiplayerMode mode, bool isServer);
    void DestroyQuickGame();

    void EmitEvent(const std::string& actionName, const Json* data = nullptr, bool isReliable = false,
                   const std::string* receiverId = nullptr);
    // A received envelope. Names the dispatcher does not know, senders it does
    // not expect and messages out of place are dropped with a log line.
    void OnEventReceived(const Json& envelope, Sender sender);
    // A received text: parsed, refused when too large or not an envelope.
    void OnTextReceived(const std::string& text, Sender sender);

    // The lobby's operations. Hosting listens on the settings' bind address
    // (port 0: any free one) and, with the lobby's host list present, announces
    // the game; joining connects to a listed host; the host's start and the
    // result window's try-again tell the peer first. Each returns false, with
    // the message the player sees, when it cannot go on.
    bool HostLocalGame(int port, std::string& error);
    bool JoinLocalGame(const std::string& address, int port, const std::string& hostName, std::string& error);
    bool StartLocalGame(std::string& error);
    bool TryAgainLocalGame(std::string& error);

    void UpdateUsers();
    void StartGame();
    void RestartGame();
    void UpdateLatency();
    // The local helper's own id in LOCAL_WIFI ("1" hosting, "2" joined), else "".
    std::string GetOwnId() const;
    // The peer's id in LOCAL_WIFI, else "".
    std::string GetPeerId() const;
    // Real time (seconds) when the last probe went out.
    double GetLastRoundTripTime() const { return _lastRoundTripTime; }
    std::uint32_t pendingProbeId() const { return _pendingProbe; }

    void SyncGame(const Json&) {}
    // One unit of a snapshot: the enemy unit with that instance id follows the
    // peer's (mirrored) position, trench flag and walk. Coordinates that are not
    // finite or lie outside the stage are refused.
    bool _SyncUnit(const Json& unit);
    // The "syncData" of this side's battle.
    Json BuildSnapshot() const;

    // The room actions of the peer ("roomAction"), in order of adding.
    int AddRoomActionHandler(std::function<void(const Json&)> handler);
    void RemoveRoomActionHandler(int token);
    void RaiseRoomAction(const Json& data);

    // Handed every envelope this side sends (tests and the summary read it).
    std::function<void(const std::string& text, bool isReliable)> onSend;
    int messagesSent = 0, messagesReceived = 0, messagesRefused = 0;

    // Polls the transport and the host list (FrameStage::Network).
    void PumpNetwork();
    // Handlers of the dispatcher (MultiplayerEventHelperCtrl).
    void _OnRoundTripReply(const Json& data);
    void _OnRoundTrip(const Json& data);

private:
    engine::Routine _SyncRoutine();
    engine::RoutineHandle _syncRoutine{};
    double _lastRoundTripTime = 0;
    std::uint32_t _pendingProbe = 0, _probeCounter = 0;
    std::map<int, std::function<void(const Json&)>> _roomActionHandlers;
    int _nextRoomToken = 1;
};

// Runs the multiplayer pump once a frame at FrameStage::Network.
class MultiplayerNetworkSystem final : public engine::System {
public:
    void OnStage(engine::FrameStage stage) override;
};
