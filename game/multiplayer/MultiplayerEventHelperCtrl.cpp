/*
 * Decides for each received message whether it is acceptable, then applies it to the session.
 * Dispatch looks the name up in a table filled by the constructor, and the handler found there
 * checks mode, sender and session state before it changes anything on the controller. A refusal
 * comes back as false with a reason, which OnEventReceived logs and counts. Connection reports
 * come from the device's own transport, game messages from the peer, and a disconnect may come
 * from either.
 */
#include "game/multiplayer/MultiplayerEventHelperCtrl.h"

#include "engine/core/Log.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"

namespace {
using Json = MultiplayerEventHelperCtrl::Json;
using Sender = MultiplayerController::Sender;

std::string Text(const Json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool LobbyOpen() {
    const auto& hooks = MultiplayerController::GetHooks();
    return hooks.lobbyOpen && hooks.lobbyOpen();
}

bool LocalGame(const MultiplayerController& mc, std::string& why) {
    if (mc.mode == Data::MultiplayerMode::LOCAL_WIFI) return true;
    why = "no local game is running";
    return false;
}

// Messages of the peer itself: from the peer, carrying the peer's id.
bool FromPeer(const MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
    if (!LocalGame(mc, why)) return false;
    if (sender != Sender::Peer) {
        why = "not sent by the peer";
        return false;
    }
    // When hosting, the peer's id is "2", so a message carrying "1" is refused. A missing id reads
    // as empty text and matches neither.
    if (Text(data, "userId") != mc.GetPeerId()) {
        why = "user id \"" + Text(data, "userId") + "\" is not the peer's";
        return false;
    }
    return true;
}
}  // namespace

// Every handler finishes its checks first and sets why before it returns false, so a refused
// message leaves the session as it was.
MultiplayerEventHelperCtrl::MultiplayerEventHelperCtrl() {
    _handlers["clientConnected"] = [](MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
        if (!LocalGame(mc, why)) return false;
        if (sender != Sender::Transport || !mc.isHost) {
            why = "only this host's transport reports a joined client";
            return false;
        }
        mc.opponentConnected = true;
        mc.localMultiplayerOpponentName = Text(data, "name");
        engine::Log::Info("ClientConnectedAction");
        mc.UpdateUsers();
        return true;
    };
    _handlers["serverConnected"] = [](MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
        if (!LocalGame(mc, why)) return false;
        if (sender != Sender::Transport || mc.isHost) {
            why = "only this client's transport reports the host";
            return false;
        }
        mc.opponentConnected = true;
        // A report without a name keeps the one that JoinLocalGame was given.
        if (!Text(data, "name").empty()) mc.localMultiplayerOpponentName = Text(data, "name");
        engine::Log::Info("ServerConnectedAction");
        mc.UpdateUsers();
        return true;
    };
    auto disconnected = [](bool fromServer) {
        // Captured by value, because the handlers outlive the constructor's local variables.
        return [fromServer](MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
            if (!LocalGame(mc, why)) return false;
            // Each side hears only of the other: a host (isHost true) refuses serverDisconnected,
            // where fromServer is true, and a client refuses clientDisconnected, where both are
            // false.
            if (mc.isHost == fromServer) {
                why = fromServer ? "a host hears no host leave" : "a client hears no client leave";
                return false;
            }
            // The peer's own goodbye, or this transport's loss of the peer.
            if (sender == Sender::Peer && !FromPeer(mc, data, sender, why)) return false;
            // A goodbye followed by the transport's own loss report is handled once: the second
            // finds the flag already cleared, so the player is not told twice.
            if (!mc.opponentConnected) {
                why = "no peer is connected";
                return false;
            }
            engine::Log::Info(fromServer ? "ServerDisconnectedAction" : "ClientDisconnectedAction");
            mc.opponentConnected = false;
            // A client has lost its host and leaves the lobby if that is open, while a host only
            // has its opponent entry blanked by UpdateUsers.
            if (fromServer) {
                if (LobbyOpen()) CallHook(MultiplayerController::GetHooks().lobbyBack);
                CallHook(BattleHooks::Get().showMessageWindow, std::string("Host disconnected!"), 2.f);
            } else {
                mc.UpdateUsers();
            }
            return true;
        };
    };
    _handlers["clientDisconnected"] = disconnected(false);
    _handlers["serverDisconnected"] = disconnected(true);
    _handlers["roomAction"] = [](MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
        if (!LocalGame(mc, why)) return false;
        if (sender != Sender::Peer) {
            why = "not sent by the peer";
            return false;
        }
        // The room handlers run before this returns, and the message counts as received even if
        // none is registered.
        mc.RaiseRoomAction(data);
        return true;
    };
    _handlers["startGame"] = [](MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
        if (!FromPeer(mc, data, sender, why)) return false;
        // Refusing startGame once a game has started keeps a repeated message from loading the
        // battle again.
        if (mc.isHost || !mc.opponentConnected || mc.gameStarted) {
            why = "the game can start only on a joined client waiting in the lobby";
            return false;
        }
        auto seed = data.find("seed");
        // A missing, negative or fractional seed gives 0, for which StartGame leaves the random
        // generator as it is.
        mc.sessionSeed = seed != data.end() && seed->is_number_unsigned() ? seed->get<std::uint32_t>() : 0;
        mc.StartGame();
        return true;
    };
    _handlers["restartGame"] = [](MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
        if (!FromPeer(mc, data, sender, why)) return false;
        if (!mc.gameStarted || !mc.opponentConnected) {
            why = "no game of this session to restart";
            return false;
        }
        // Uses the sessionSeed kept from startGame, as this message brings none.
        mc.RestartGame();
        return true;
    };
    _handlers["roundTrip"] = [](MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
        if (!LocalGame(mc, why)) return false;
        // FromPeer would not do here: a probe carries only its own id and no userId.
        if (sender != Sender::Peer) {
            why = "not sent by the peer";
            return false;
        }
        mc._OnRoundTrip(data);
        return true;
    };
    _handlers["roundTripReply"] = [](MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
        if (!LocalGame(mc, why)) return false;
        if (sender != Sender::Peer) {
            why = "not sent by the peer";
            return false;
        }
        // A stale reply is ignored inside this call but still counts as received.
        mc._OnRoundTripReply(data);
        return true;
    };
    _handlers["syncData"] = [](MultiplayerController& mc, const Json& data, Sender sender, std::string& why) {
        if (!LocalGame(mc, why)) return false;
        if (sender != Sender::Peer) {
            why = "not sent by the peer";
            return false;
        }
        (void)data;  // the peer's units are not shown: each side plays its own battle
        // One every 3 s while the battle runs: a detail.
        if (!SceneController::instance || !SceneController::instance->warEnded) engine::Log::Debug("SyncDataAction");
        // True although nothing is applied, so that snapshots do not count as refused.
        return true;
    };
}

bool MultiplayerEventHelperCtrl::Dispatch(MultiplayerController& mc, const std::string& actionName, const Json& data,
                                          Sender sender, std::string& why) const {
    auto it = _handlers.find(actionName);
    if (it == _handlers.end()) {
        why = "unknown message \"" + actionName + "\"";
        return false;
    }
    return it->second(mc, data, sender, why);
}
