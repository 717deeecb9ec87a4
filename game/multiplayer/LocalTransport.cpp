#include "game/multiplayer/LocalTransport.h"

#include <enet/enet.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/director/SceneController.h"
#include "game/multiplayer/MC_LocalHelperCtrl.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/multiplayer/MultiplayerEnvelope.h"
#include "game/storage/LocalStore.h"

namespace Multiplayer {
bool EnsureEnet() {
    static const bool ok = [] {
        if (enet_initialize() != 0) {
            engine::Log::Error("The network library could not start");
            return false;
        }
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ok;
}
}  // namespace Multiplayer

namespace {
using Sender = MultiplayerController::Sender;
using Json = Multiplayer::Json;
constexpr enet_uint8 kReliableChannel = 0, kUnreliableChannel = 1, kChannels = 2;

std::string Nickname() { return LocalStore::instance ? LocalStore::instance->nickname() : std::string(); }

void Send(ENetPeer* peer, const std::string& text, bool reliable) {
    if (!peer) return;
    ENetPacket* packet = enet_packet_create(text.data(), text.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return;
    if (enet_peer_send(peer, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) enet_packet_destroy(packet);
}

// The packet's text, or nullopt (logged) when it is over the limit.
std::optional<std::string> PacketText(const ENetPacket* packet) {
    if (packet->dataLength > Multiplayer::kMaxMessageBytes) {
        engine::Log::Warning("Multiplayer message of " + std::to_string(packet->dataLength) + " bytes dropped: over the limit");
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(packet->data), packet->dataLength);
}

void Deliver(const std::string& text, Sender sender) {
    if (MultiplayerController::instance) MultiplayerController::instance->OnTextReceived(text, sender);
}

void DeliverEnvelope(const std::string& name, const Json& data, Sender sender) {
    if (MultiplayerController::instance) MultiplayerController::instance->OnEventReceived(Multiplayer::MakeEnvelope(name, &data), sender);
}

bool ResolveAddress(const std::string& address, int port, ENetAddress& out) {
    if (port < 0 || port > 65535) return false;
    if (enet_address_set_host_ip(&out, address.c_str()) != 0) return false;
    out.port = enet_uint16(port);
    return true;
}

// After this side goes: the host rebuilds its users a moment later, on the
// battle director so the wait outlives this object.
void AfterLeaving(bool host) {
    if (!host || !SceneController::instance) return;
    if (engine::Engine* e = engine::Engine::TryCurrent())
        e->scheduler().AddTimer(0.1, [] {
            if (MultiplayerController::instance) MultiplayerController::instance->UpdateUsers();
        });
}

// The session may already be gone when the transport closes at the end of a run.
Json Goodbye(bool host) {
    Json data = Json::object();
    data["userId"] = host ? "1" : "2";
    data["name"] = Nickname();
    return data;
}
}  // namespace

// ---- Host ----------------------------------------------------------------------

LocalServerObjectCtrl* LocalServerObjectCtrl::instance = nullptr;

void LocalServerObjectCtrl::Awake() { instance = this; }

void LocalServerObjectCtrl::OnDestroy() {
    _Close(true);
    if (instance == this) instance = nullptr;
    AfterLeaving(true);
}

bool LocalServerObjectCtrl::CreateServer(const std::string& address, int port) {
    _Close(false);
    if (!Multiplayer::EnsureEnet()) return false;
    ENetAddress at{};
    if (!ResolveAddress(address, port, at)) {
        engine::Log::Warning("Cannot host a game at \"" + address + "\" port " + std::to_string(port));
        return false;
    }
    _host = enet_host_create(&at, maxConnections, kChannels, 0, 0);
    if (!_host) {
        engine::Log::Warning("Cannot host a game on port " + std::to_string(port) + ": the port is taken");
        return false;
    }
    _port = _host->address.port;
    engine::Log::Info("Hosting a local game on port " + std::to_string(_port));
    return true;
}

void LocalServerObjectCtrl::SendMessage(const std::string& text, bool isReliable) {
    if (_host && _peer) Send(_peer, text, isReliable);
}

void LocalServerObjectCtrl::Pump() {
    if (!_host) return;
    ENetEvent ev;
    while (_host && enet_host_service(_host, &ev, 0) > 0) {
        switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // The game is for two: later peers are turned away.
            if (_peer && ev.peer != _peer) enet_peer_disconnect(ev.peer, 0);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            std::optional<std::string> text = PacketText(ev.packet);
            enet_packet_destroy(ev.packet);
            if (!text) break;
            if (ev.peer == _peer) {
                Deliver(*text, Sender::Peer);
                break;
            }
            std::string error;
            std::optional<Json> envelope = Multiplayer::ParseEnvelope(*text, error);
            if (_peer || !envelope || (*envelope)["actionName"] != "clientConnected") {
                engine::Log::Warning("Multiplayer message dropped: not from the peer of this game");
                if (_peer) enet_peer_disconnect(ev.peer, 0);
                break;
            }
            _peer = ev.peer;
            Json reply = Json::object();
            reply["name"] = Nickname();
            Send(_peer, Multiplayer::EnvelopeText("serverConnected", &reply), true);
            Json data = Json::object();
            const Json& given = (*envelope)["data"];
            data["name"] = given.contains("name") && given["name"].is_string() ? given["name"] : Json("");
            DeliverEnvelope("clientConnected", data, Sender::Transport);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            if (ev.peer == _peer) {
                _peer = nullptr;
                Json data = Json::object();
                data["userId"] = "2";
                DeliverEnvelope("clientDisconnected", data, Sender::Transport);
            }
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
}

void LocalServerObjectCtrl::_Close(bool tellPeer) {
    if (!_host) return;
    if (_peer && tellPeer) {
        const Json bye = Goodbye(true);
        Send(_peer, Multiplayer::EnvelopeText("serverDisconnected", &bye), true);
        enet_host_flush(_host);
        enet_peer_disconnect_later(_peer, 0);
        enet_host_flush(_host);
    }
    enet_host_destroy(_host);
    _host = nullptr;
    _peer = nullptr;
}

// ---- Client --------------------------------------------------------------------

LocalClientObjectCtrl* LocalClientObjectCtrl::instance = nullptr;

void LocalClientObjectCtrl::Awake() { instance = this; }

void LocalClientObjectCtrl::OnDestroy() {
    _Close(true);
    if (instance == this) instance = nullptr;
    AfterLeaving(false);
}

bool LocalClientObjectCtrl::CreateClient(const std::string& address, int port) {
    _Close(false);
    if (!Multiplayer::EnsureEnet()) return false;
    ENetAddress at{};
    if (!ResolveAddress(address, port, at) || port == 0) {
        engine::Log::Warning("Cannot join a game at \"" + address + "\" port " + std::to_string(port));
        return false;
    }
    _host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!_host) return false;
    _peer = enet_host_connect(_host, &at, kChannels, 0);
    if (!_peer) {
        _Close(false);
        return false;
    }
    return true;
}

void LocalClientObjectCtrl::SendMessage(const std::string& text, bool isReliable) {
    if (_host && _peer && _linked) Send(_peer, text, isReliable);
}

void LocalClientObjectCtrl::Pump() {
    if (!_host) return;
    ENetEvent ev;
    while (_host && enet_host_service(_host, &ev, 0) > 0) {
        switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            _linked = true;
            Json hello = Json::object();
            hello["name"] = Nickname();
            Send(_peer, Multiplayer::EnvelopeText("clientConnected", &hello), true);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            std::optional<std::string> text = PacketText(ev.packet);
            enet_packet_destroy(ev.packet);
            if (!text || ev.peer != _peer) break;
            if (_confirmed) {
                Deliver(*text, Sender::Peer);
                break;
            }
            // Until the host has answered, only its answer counts.
            std::string error;
            std::optional<Json> envelope = Multiplayer::ParseEnvelope(*text, error);
            if (!envelope || (*envelope)["actionName"] != "serverConnected") {
                engine::Log::Warning("Multiplayer message dropped: the host has not taken this client yet");
                break;
            }
            _confirmed = true;
            DeliverEnvelope("serverConnected", (*envelope)["data"], Sender::Transport);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const bool wasConfirmed = _confirmed;
            _linked = _confirmed = false;
            _peer = nullptr;
            if (wasConfirmed) {
                Json data = Json::object();
                data["userId"] = "1";
                DeliverEnvelope("serverDisconnected", data, Sender::Transport);
            } else {
                engine::Log::Warning("The host of the local game did not take this client");
            }
            break;
        }
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
}

void LocalClientObjectCtrl::_Close(bool tellPeer) {
    if (!_host) return;
    if (_peer && _linked && tellPeer) {
        const Json bye = Goodbye(false);
        Send(_peer, Multiplayer::EnvelopeText("clientDisconnected", &bye), true);
        enet_host_flush(_host);
        enet_peer_disconnect_later(_peer, 0);
        enet_host_flush(_host);
    }
    enet_host_destroy(_host);
    _host = nullptr;
    _peer = nullptr;
    _linked = _confirmed = false;
}
