/*
 * Runs both sides of local game discovery on non-blocking ENet sockets. Opening one role closes
 * the other's socket, so a component either announces or listens. Received text passes from Pump
 * through the JSON checks in OnAnnouncement to the value checks in AddHost. The expiry map and the
 * address map share the same entry objects and must change together; the visible list is derived
 * from them, so _RebuildList has to follow such a change.
 */
#include "game/multiplayer/ServerDiscovery.h"

#include <chrono>

#include <enet/enet.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/multiplayer/LocalTransport.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/services/LogText.h"

namespace {
constexpr const char* kGameTag = "trenchwork";
// The receive buffer in Pump is one byte longer, so a datagram of 513 bytes reads as 513 and is
// dropped instead of passing as a cut-off 512.
constexpr std::size_t kMaxDatagram = 512;

// Paces announcements in real time, whereas list entries expire in game time.
double RealNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

ServerDiscovery* ServerDiscovery::instance = nullptr;

void ServerDiscovery::Awake() {
    instance = this;
    _timeout = 1;
    connections.clear();
    addressToConnectionInfoMap.clear();
    connectionList.clear();
}

void ServerDiscovery::OnDestroy() {
    _CloseSockets();
    // Cleared only if it still points here, so destroying an old component does not unhook a newer
    // one.
    if (instance == this) instance = nullptr;
}

void ServerDiscovery::_CloseSockets() {
    if (_announceSocket >= 0) enet_socket_destroy(_announceSocket);
    if (_listenSocket >= 0) enet_socket_destroy(_listenSocket);
    // -1 marks a closed socket, which makes repeated calls harmless.
    _announceSocket = _listenSocket = -1;
}

// A port of 0, as the overload without arguments passes, only shuts down: cleanup and both sockets
// stop and nothing is announced.
void ServerDiscovery::SetAsServer(int gamePort, const std::string& name) {
    if (_cleanupRoutine) StopRoutine(_cleanupRoutine);
    _cleanupRoutine = {};
    _CloseSockets();
    if (gamePort <= 0 || !Multiplayer::EnsureEnet()) return;
    _announceSocket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (_announceSocket < 0) {
        engine::Log::Warning("Cannot announce the local game: no socket");
        return;
    }
    enet_socket_set_option(_announceSocket, ENET_SOCKOPT_NONBLOCK, 1);
    // Without this option the system refuses to send to a broadcast address.
    enet_socket_set_option(_announceSocket, ENET_SOCKOPT_BROADCAST, 1);
    // Receivers drop a name that fails ValidName, so one of 33 bytes, say, is announced as
    // "Player" instead.
    nlohmann::json text = {
        {"game", kGameTag}, {"name", ValidName(name) ? name : std::string("Player")}, {"port", gamePort}};
    _announceText = text.dump();
    // Makes the next Pump announce at once.
    _nextAnnounce = 0;
}

void ServerDiscovery::SetAsClient() {
    if (_cleanupRoutine) StopRoutine(_cleanupRoutine);
    _CloseSockets();
    // Started before the socket is opened, so entries keep expiring even when listening fails.
    _cleanupRoutine = StartRoutine(_Cleanup());
    if (!Multiplayer::EnsureEnet()) return;
    const auto& net = MultiplayerController::Network();
    _listenSocket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (_listenSocket < 0) return;
    enet_socket_set_option(_listenSocket, ENET_SOCKOPT_NONBLOCK, 1);
    // Lets several listeners on one machine share the announce port where the platform allows it.
    enet_socket_set_option(_listenSocket, ENET_SOCKOPT_REUSEADDR, 1);
    ENetAddress at{};
    at.host = ENET_HOST_ANY;
    at.port = enet_uint16(net.announcePort);
    if (enet_socket_bind(_listenSocket, &at) != 0) {
        engine::Log::Warning("Cannot listen for local games on port " + std::to_string(net.announcePort));
        enet_socket_destroy(_listenSocket);
        _listenSocket = -1;
    }
}

// The list keeps its entries, and with the cleanup stopped they no longer expire.
void ServerDiscovery::StopClient() {
    if (_cleanupRoutine) StopRoutine(_cleanupRoutine);
    _cleanupRoutine = {};
    if (_listenSocket >= 0) enet_socket_destroy(_listenSocket);
    _listenSocket = -1;
}

// Length counts bytes, not letters: 17 two-byte letters make 34 and are refused. Reading the bytes
// as unsigned lets UTF-8 through, since negative values would count as control characters.
bool ServerDiscovery::ValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

void ServerDiscovery::_Dropped(const std::string& sender, const std::string& why) {
    const double now = engine::Time::realtimeSinceStartup();
    if (auto it = _dropLoggedAt.find(sender); it != _dropLoggedAt.end()) {
        // The stored time is not moved by a silent drop. A sender logged at 10 s is quiet at 30 s
        // and logged again at 70 s, however often it sends.
        if (now - it->second < kDropLogInterval) return;
        it->second = now;
    } else {
        // Old senders are purged only when the table is full. If 64 are still within their minute,
        // the new one is neither logged nor remembered, which bounds the memory used.
        if (_dropLoggedAt.size() >= kDropLogSenders)
            std::erase_if(_dropLoggedAt, [now](const auto& e) { return now - e.second >= kDropLogInterval; });
        if (_dropLoggedAt.size() >= kDropLogSenders) return;
        _dropLoggedAt.emplace(sender, now);
    }
    engine::Log::Warning("Host announcement dropped: " + why + " (further drops of this sender go unlogged for " +
                         std::to_string(int(kDropLogInterval)) + " s)");
}

bool ServerDiscovery::AddHost(const std::string& address, int port, const std::string& name, double expiresAt) {
    ENetAddress parsed{};
    // The sender's key: its address as given, bounded (an unparseable one is not repeated in the log).
    const std::string sender = address.substr(0, 64);
    // Only a numeric address parses, without a name lookup; the parsed result itself is not used.
    if (address.empty() || address.size() > 64 || enet_address_set_host_ip(&parsed, address.c_str()) != 0) {
        _Dropped(sender, "the address is not an address");
        return false;
    }
    if (port < 1 || port > 65535) {
        _Dropped(sender, "port " + std::to_string(port) + " of " + address + " is out of range");
        return false;
    }
    if (!ValidName(name)) {
        _Dropped(sender, "the name sent by " + address + " is empty, too long or not printable");
        return false;
    }
    // One entry per address: a second game announced from the same address replaces the port and
    // name of the first.
    auto found = addressToConnectionInfoMap.find(address);
    if (found != addressToConnectionInfoMap.end()) {
        const Entry& e = found->second;
        // A plain refresh only moves the expiry, so the lobby is not handed a new list for every
        // announcement.
        const bool changed = e->port != port || e->name != name;
        e->port = port;
        e->name = name;
        connections[e] = expiresAt;
        if (changed) _RebuildList();
        return true;
    }
    auto e = std::make_shared<ConnectionInfo>();
    e->ipAddress = address;
    e->port = port;
    e->name = name;
    connections[e] = expiresAt;
    addressToConnectionInfoMap[address] = e;
    _RebuildList();
    return true;
}

bool ServerDiscovery::OnAnnouncement(const std::string& address, const std::string& text) {
    // The last argument turns exceptions off; malformed text gives a discarded value, which is
    // tested first.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Every key's type is checked before it is read: a datagram is anyone's.
    if (j.is_discarded() || !j.is_object() || !j.contains("game") || !j["game"].is_string() ||
        j["game"].get<std::string>() != kGameTag || !j.contains("port") || !j["port"].is_number_integer() ||
        !j.contains("name") || !j["name"].is_string()) {
        _Dropped(address.substr(0, 64), "a datagram from " + ForLog(address, 64) + " is not one of this game's");
        return false;
    }
    const std::int64_t port = j["port"].get<std::int64_t>();
    // The range is checked before narrowing: 4294967297 would become 1 as an int and pass, but is
    // handed on as -1 and refused.
    return AddHost(address, port < 0 || port > 65535 ? -1 : int(port), j["name"].get<std::string>(),
                   engine::Time::time() + MultiplayerController::Network().hostEntryLifetime);
}

bool ServerDiscovery::RemoveExpired() {
    const double now = engine::Time::time();
    // Collected first, because erasing from the map during the loop would invalidate its iterator.
    std::vector<Entry> gone;
    for (const auto& [e, expires] : connections)
        if (expires <= now + 1e-9) gone.push_back(e);
    for (const Entry& e : gone) {
        connections.erase(e);
        auto it = addressToConnectionInfoMap.find(e->ipAddress);
        if (it != addressToConnectionInfoMap.end() && it->second == e) addressToConnectionInfoMap.erase(it);
    }
    if (gone.empty()) return false;
    _RebuildList();
    return true;
}

void ServerDiscovery::_RebuildList() {
    connectionList.clear();
    // The order hosts were first heard, so the lobby's rows keep their places.
    for (const auto& [address, e] : addressToConnectionInfoMap)
        if (connections.count(e)) connectionList.push_back(e);
    // Also called with an empty list, so the lobby can clear its rows.
    if (onConnectionInfos) onConnectionInfos(connectionList);
}

// Never ends by itself; it runs until StopRoutine. `_timeout` is read anew for each wait.
engine::Routine ServerDiscovery::_Cleanup() {
    for (;;) {
        co_await engine::WaitForSeconds(_timeout);
        RemoveExpired();
    }
}

void ServerDiscovery::Pump() {
    if (_announceSocket >= 0 && RealNow() >= _nextAnnounce) {
        const auto& net = MultiplayerController::Network();
        ENetAddress to{};
        if (enet_address_set_host_ip(&to, net.announceAddress.c_str()) == 0) {
            to.port = enet_uint16(net.announcePort);
            ENetBuffer buffer;
            buffer.data = _announceText.data();
            buffer.dataLength = _announceText.size();
            enet_socket_send(_announceSocket, &to, &buffer, 1);
        }
        // Moved on even when the address did not parse, so a bad setting is not retried every
        // frame.
        _nextAnnounce = RealNow() + net.announceInterval;
    }
    if (_listenSocket < 0) return;
    char data[kMaxDatagram + 1];
    // At most 64 datagrams per call, so a flood cannot hold up the frame; the remainder waits for
    // later calls.
    for (int i = 0; i < 64; ++i) {
        ENetAddress from{};
        ENetBuffer buffer;
        buffer.data = data;
        buffer.dataLength = sizeof data;
        const int got = enet_socket_receive(_listenSocket, &from, &buffer, 1);
        if (got <= 0) break;
        char ip[64] = {0};
        if (enet_address_get_host_ip(&from, ip, sizeof ip) != 0) continue;
        if (std::size_t(got) > kMaxDatagram) {
            _Dropped(ip, std::string("a datagram from ") + ip + " is too large");
            continue;
        }
        // The received bytes carry no terminator, so the length is passed along.
        OnAnnouncement(ip, std::string(data, std::size_t(got)));
    }
}
