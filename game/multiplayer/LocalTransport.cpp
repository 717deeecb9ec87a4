/*
 * Carries texts between two players over ENet, one side hosting and the other joining. Nothing is
 * received until Pump runs, which serves the waiting events without blocking and hands the results
 * to MultiplayerController. Texts of the accepted peer go there as Sender::Peer, while joining and
 * leaving are announced by envelopes built here and marked Sender::Transport. The link opens in
 * steps: ENet connects, the client introduces itself, the host stores it as its peer and answers,
 * and only then does the client pass on other texts. Closing sends a goodbye first if asked to and
 * if there is a peer to hear it.
 */
#include "game/multiplayer/LocalTransport.h"

#include <cstdlib>

#include <enet/enet.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/director/SceneController.h"
#include "game/multiplayer/MC_LocalHelperCtrl.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/multiplayer/MultiplayerEnvelope.h"
#include "game/storage/LocalStore.h"

namespace Multiplayer {
bool EnsureEnet() {
    // The static runs its initialiser once, so a failed start is remembered as well and not tried
    // again.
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

// Only queues the message; it leaves with the next enet_host_service or enet_host_flush.
void Send(ENetPeer* peer, const std::string& text, bool reliable) {
    if (!peer) return;
    ENetPacket* packet = enet_packet_create(text.data(), text.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return;
    // ENet takes over the packet only when the send succeeds, so a refused one has to be destroyed
    // here.
    if (enet_peer_send(peer, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0)
        enet_packet_destroy(packet);
}

// The packet's text, or nullopt (logged) when it is over the limit.
std::optional<std::string> PacketText(const ENetPacket* packet) {
    if (packet->dataLength > Multiplayer::kMaxMessageBytes) {
        engine::Log::Warning("Multiplayer message of " + std::to_string(packet->dataLength) +
                             " bytes dropped: over the limit");
        return std::nullopt;
    }
    // Copies by length, since the packet data carries no terminating zero, and the copy outlives
    // the packet.
    return std::string(reinterpret_cast<const char*>(packet->data), packet->dataLength);
}

void Deliver(const std::string& text, Sender sender) {
    if (MultiplayerController::instance) MultiplayerController::instance->OnTextReceived(text, sender);
}

void DeliverEnvelope(const std::string& name, const Json& data, Sender sender) {
    if (MultiplayerController::instance)
        MultiplayerController::instance->OnEventReceived(Multiplayer::MakeEnvelope(name, &data), sender);
}

bool ResolveAddress(const std::string& address, int port, ENetAddress& out) {
    // Checked before the narrowing to 16 bits below, where 65537 would turn into port 1.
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
            // The controller is looked up when the timer fires, as it may be gone by then.
            if (MultiplayerController::instance) MultiplayerController::instance->UpdateUsers();
        });
}

// The envelope in `text` when it is the action `name`.
std::optional<Json> ActionEnvelope(const std::string& text, const char* name) {
    std::string error;
    std::optional<Json> envelope = Multiplayer::ParseEnvelope(text, error);
    if (!envelope || (*envelope)["actionName"] != name) return std::nullopt;
    return envelope;
}

// Serves the events waiting on `host`, which a handler may close: a packet
// arrives as its text, and one over the limit not at all.
template <class Connect, class Receive, class Disconnect>
void Serve(ENetHost* const& host, Connect onConnect, Receive onText, Disconnect onDisconnect) {
    ENetEvent ev;
    // host refers to the owner's own pointer and is read again on each turn, so a handler that
    // closes the link sets it to null and ends the loop. The timeout of 0 means that no call waits
    // for traffic.
    while (host && enet_host_service(host, &ev, 0) > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: onConnect(ev.peer); break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::optional<std::string> text = PacketText(ev.packet);
                // A received packet belongs to the receiver. It is released before the handler
                // runs, which by then needs only the copied text.
                enet_packet_destroy(ev.packet);
                if (text) onText(ev.peer, *text);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: onDisconnect(ev.peer); break;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
}

// Ends the link; with `goodbye`, first tells the peer this side leaves (the
// session may already be gone at the end of a run, so the message names it).
void CloseLink(ENetHost*& host, ENetPeer*& peer, bool goodbye, bool isHost) {
    if (peer && goodbye) {
        Json bye = Json::object();
        bye["userId"] = isHost ? "1" : "2";
        bye["name"] = Nickname();
        Send(peer, Multiplayer::EnvelopeText(isHost ? "serverDisconnected" : "clientDisconnected", &bye), true);
        // Sends the goodbye at once, because destroying the host below drops whatever is still
        // queued.
        enet_host_flush(host);
        // The plain enet_peer_disconnect would clear the peer's queues; this form lets pending
        // messages go first.
        enet_peer_disconnect_later(peer, 0);
        enet_host_flush(host);
    }
    // This also frees the peers of the host, so both pointers, which are references to the owner's
    // fields, are cleared right after.
    enet_host_destroy(host);
    host = nullptr;
    peer = nullptr;
}
}  // namespace

// ---- Host ----------------------------------------------------------------------

LocalServerObjectCtrl* LocalServerObjectCtrl::instance = nullptr;

void LocalServerObjectCtrl::Awake() { instance = this; }

void LocalServerObjectCtrl::OnDestroy() {
    _Close(true);
    // A newer host object may already have put itself here in Awake, and it must stay registered.
    if (instance == this) instance = nullptr;
    AfterLeaving(true);
}

bool LocalServerObjectCtrl::CreateServer(const std::string& address, int port) {
    // An earlier session on this object ends first, without a goodbye to its peer.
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
    // Read back from the host because a request for port 0 lets the system choose the number.
    _port = _host->address.port;
    engine::Log::Info("Hosting a local game on port " + std::to_string(_port));
    return true;
}

void LocalServerObjectCtrl::SendMessage(const std::string& text, bool isReliable) {
    // Until a client has introduced itself there is no _peer, and the text is dropped without a
    // log line.
    if (_host && _peer) Send(_peer, text, isReliable);
}

void LocalServerObjectCtrl::Pump() {
    Serve(
        _host,
        [this](ENetPeer* peer) {
            // The game is for two: later peers are turned away.
            if (_peer && peer != _peer) enet_peer_disconnect(peer, 0);
        },
        [this](ENetPeer* peer, const std::string& text) {
            if (peer == _peer) {
                Deliver(text, Sender::Peer);
                return;
            }
            // While the seat is free, the one text that counts is the client's introduction; once
            // it is taken, no text from another peer is even parsed.
            std::optional<Json> envelope = _peer ? std::nullopt : ActionEnvelope(text, "clientConnected");
            if (!envelope) {
                engine::Log::Warning("Multiplayer message dropped: not from the peer of this game");
                // A stranger is cut off only when the seat is taken. Otherwise it stays connected
                // and can still introduce itself properly.
                if (_peer) enet_peer_disconnect(peer, 0);
                return;
            }
            // Set before the answer and the event, so that code reacting to "clientConnected" can
            // already send to this peer.
            _peer = peer;
            Json reply = Json::object();
            reply["name"] = Nickname();
            Send(_peer, Multiplayer::EnvelopeText("serverConnected", &reply), true);
            Json data = Json::object();
            const Json& given = (*envelope)["data"];
            // Only the name is taken over from the client's data, and a missing or non-text name
            // becomes empty.
            data["name"] = given.contains("name") && given["name"].is_string() ? given["name"] : Json("");
            DeliverEnvelope("clientConnected", data, Sender::Transport);
        },
        [this](ENetPeer* peer) {
            // A peer that was turned away also ends up here, and its going must not look like the
            // opponent leaving.
            if (peer != _peer) return;
            // Frees the seat before the event goes out, so the next client to introduce itself is
            // accepted.
            _peer = nullptr;
            Json data = Json::object();
            data["userId"] = "2";
            DeliverEnvelope("clientDisconnected", data, Sender::Transport);
        });
}

void LocalServerObjectCtrl::_Close(bool tellPeer) {
    if (_host) CloseLink(_host, _peer, tellPeer, true);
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
    // Port 0 is fine for a host, which then gets a free port, but it names no port to connect to.
    if (!ResolveAddress(address, port, at) || port == 0) {
        engine::Log::Warning("Cannot join a game at \"" + address + "\" port " + std::to_string(port));
        return false;
    }
    _host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!_host) return false;
    // This only begins the attempt; whether the host was reached shows later, as a connect or
    // disconnect event in Pump.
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
    Serve(
        _host,
        [this](ENetPeer*) {
            // _linked means that ENet has connected, _confirmed that the host has accepted this
            // client. Sending needs only the first, while passing texts on needs the second.
            _linked = true;
            Json hello = Json::object();
            hello["name"] = Nickname();
            Send(_peer, Multiplayer::EnvelopeText("clientConnected", &hello), true);
        },
        [this](ENetPeer* peer, const std::string& text) {
            if (peer != _peer) return;
            if (_confirmed) {
                Deliver(text, Sender::Peer);
                return;
            }
            // Until the host has answered, only its answer counts.
            std::optional<Json> envelope = ActionEnvelope(text, "serverConnected");
            if (!envelope) {
                engine::Log::Warning("Multiplayer message dropped: the host has not taken this client yet");
                return;
            }
            // Set before the event, so that its receiver sees connected() as true.
            _confirmed = true;
            DeliverEnvelope("serverConnected", (*envelope)["data"], Sender::Transport);
        },
        [this](ENetPeer*) {
            // Remembered before the reset, because losing an accepted link is announced as the
            // host leaving, whereas a refused or failed attempt is only logged.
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
        });
}

void LocalClientObjectCtrl::_Close(bool tellPeer) {
    if (!_host) return;
    // Before ENet has connected there is nobody to say goodbye to, so the host is simply
    // destroyed.
    CloseLink(_host, _peer, _linked && tellPeer, false);
    _linked = _confirmed = false;
}
