#pragma once
// The local-network transport: the host ("_ServerController") and the client
// ("_ClientController") over ENet. Channel 0 carries reliable messages,
// channel 1 unreliable ones. A client opens with "clientConnected" {"name"};
// the host takes the first such peer as its opponent, answers
// "serverConnected" {"name"} and turns every other peer away. Texts from any
// peer but the session's are dropped with a log line.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"

struct _ENetHost;
struct _ENetPeer;

namespace Multiplayer {
// Starts the library once per process; false when it cannot start.
bool EnsureEnet();
}  // namespace Multiplayer

class LocalServerObjectCtrl : public engine::Component {
public:
    static LocalServerObjectCtrl* instance;
    static constexpr int maxConnections = 100;
    static constexpr int messageID = 1000;

    void Awake() override;
    void OnDestroy() override;

    // Listens on `address`:`port` (port 0: any free one); false when it cannot.
    bool CreateServer(const std::string& address, int port);
    void SendMessage(const std::string& text, bool isReliable);
    void Pump();
    void RegisterHandlers() {}
    void UnRegisterHandlers() {}

    bool listening() const { return _host != nullptr; }
    int port() const { return _port; }
    bool hasPeer() const { return _peer != nullptr; }

private:
    void _Close(bool tellPeer);
    _ENetHost* _host = nullptr;
    _ENetPeer* _peer = nullptr;
    int _port = 0;
};

class LocalClientObjectCtrl : public engine::Component {
public:
    static LocalClientObjectCtrl* instance;
    static constexpr int messageID = 1000;

    void Awake() override;
    void OnDestroy() override;

    // Connects to the host at `address`:`port`; false when the address is bad.
    bool CreateClient(const std::string& address, int port);
    void SendMessage(const std::string& text, bool isReliable);
    void Pump();
    void RegisterHandlers() {}
    void UnRegisterHandlers() {}

    bool connected() const { return _confirmed; }

private:
    void _Close(bool tellPeer);
    _ENetHost* _host = nullptr;
    _ENetPeer* _peer = nullptr;
    bool _linked = false, _confirmed = false;
};
