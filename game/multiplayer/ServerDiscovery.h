#pragma once
// The list of local games found on the network. A host announces itself with
// a datagram ({"game": "trenchwork", "name": host name, "port": game port})
// to the announce address every half second; a client listens on the announce
// port and lists each host for a while after it was last heard. Entries that
// fail their checks (address, port, name) never reach the list; a dropped
// announcement is logged once per sender and minute (of real time), however
// many datagrams it sends. Expired entries go at the next cleanup, every
// `_timeout` seconds of game time.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ServerDiscovery : public engine::Component {
public:
    class ConnectionInfo {
    public:
        std::string ipAddress;
        int port = 0;
        std::string name;
    };
    using Entry = std::shared_ptr<ConnectionInfo>;

    static ServerDiscovery* instance;
    static constexpr std::size_t kMaxNameLength = 32;
    // A sender's dropped announcements are logged at most once in this many seconds.
    static constexpr double kDropLogInterval = 60;
    // Senders remembered for that; past them, further senders' drops go unlogged for the minute.
    static constexpr std::size_t kDropLogSenders = 64;

    double _timeout = 1;
    std::map<Entry, double> connections;  // entry -> game time it expires
    std::map<std::string, Entry> addressToConnectionInfoMap;
    std::vector<Entry> connectionList;
    // Set by the lobby: handed the rebuilt list (LocalGameWindowCtrl::UpdateConnectionInfos).
    std::function<void(const std::vector<Entry>&)> onConnectionInfos;

    void Awake() override;
    void OnDestroy() override;

    // Announce this device's game (port `gamePort`) under `name`.
    void SetAsServer(int gamePort, const std::string& name);
    void SetAsServer() { SetAsServer(0, std::string()); }
    // Listen for hosts and clean up the list.
    void SetAsClient();
    void StopClient();

    // Lists (or refreshes) a host heard at `address`; false, logged, when the
    // entry fails its checks.
    bool AddHost(const std::string& address, int port, const std::string& name, double expiresAt);
    // A received announcement datagram from `address`.
    bool OnAnnouncement(const std::string& address, const std::string& text);
    // The cleanup step: drops expired entries; true when the list was rebuilt.
    bool RemoveExpired();
    // Sends a due announcement and reads received ones (the network pump).
    void Pump();

    static bool ValidName(const std::string& name);
    bool announcing() const { return _announceSocket >= 0; }
    bool listening() const { return _listenSocket >= 0; }

private:
    engine::Routine _Cleanup();
    void _CloseSockets();
    // Logs why an announcement from `sender` was dropped, unless that sender's was logged this minute.
    void _Dropped(const std::string& sender, const std::string& why);
    std::map<std::string, double> _dropLoggedAt;  // sender -> real time of its last logged drop
    void _RebuildList();
    engine::RoutineHandle _cleanupRoutine{};
    int _announceSocket = -1, _listenSocket = -1;
    std::string _announceText;
    double _nextAnnounce = 0;
};

// The datagram side of discovery has no behaviour of its own.
class UDPController : public engine::Component {};
