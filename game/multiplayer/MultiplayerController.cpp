/*
 * Runs a multiplayer session from the lobby to the shared battle, over the local network or
 * against the bot. Hosting and joining build a fresh local helper, set the mode and start the
 * snapshot loop; connection events then fill in the peer, without which the host cannot start.
 * Outgoing messages pass through EmitEvent, while received texts go through OnTextReceived and
 * OnEventReceived to the event helper, whose handlers call back into this controller. UpdateUsers
 * has to run before StartGame, which hands the players it filled in to the stage.
 */
#include "game/multiplayer/MultiplayerController.h"

#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/BuildConfig.h"
#include "game/multiplayer/LocalTransport.h"
#include "game/multiplayer/MC_LocalHelperCtrl.h"
#include "game/multiplayer/MC_NPCHelperCtrl.h"
#include "game/multiplayer/MultiplayerEnvelope.h"
#include "game/multiplayer/MultiplayerEventHelperCtrl.h"
#include "game/multiplayer/ServerDiscovery.h"
#include "game/storage/LocalStore.h"

namespace {
// Steady clock, so a change of the system time cannot disturb a measured interval; only
// differences between two readings mean anything.
double RealNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
std::string Nickname() { return LocalStore::instance ? LocalStore::instance->nickname() : std::string(); }
constexpr int kMultiplayerMission = 101;
}  // namespace

MultiplayerController* MultiplayerController::instance = nullptr;

MultiplayerController::NetworkSettings& MultiplayerController::Network() {
    static NetworkSettings settings;
    return settings;
}

MultiplayerController::Hooks& MultiplayerController::GetHooks() {
    static Hooks hooks;
    return hooks;
}

MultiplayerController::MultiplayerController() : eventHelper(std::make_unique<MultiplayerEventHelperCtrl>()) {}
// Defined here because the header only forward-declares the helper classes, and unique_ptr needs
// their full types to delete them. A controller that has since taken over instance is left in
// place.
MultiplayerController::~MultiplayerController() {
    if (instance == this) instance = nullptr;
}

void MultiplayerController::Awake() {
    instance = this;
    mode = Data::MultiplayerMode::NONE;
    // The hooks capture nothing and look up instance at each call, so they stay callable after
    // this controller is gone: adding a handler then yields 0, the others do nothing.
    BattleHooks& hooks = BattleHooks::Get();
    hooks.multiplayerAddRoomActionHandler = [](std::function<void(const Json&)> handler) {
        return instance ? instance->AddRoomActionHandler(std::move(handler)) : 0;
    };
    hooks.multiplayerRemoveRoomActionHandler = [](int token) {
        if (instance) instance->RemoveRoomActionHandler(token);
    };
    hooks.multiplayerEmitEvent = [](const std::string& name, const Json& data, bool reliable) {
        if (instance) instance->EmitEvent(name, &data, reliable);
    };
    hooks.multiplayerUserGasAttack = [] {
        if (instance && instance->mode == Data::MultiplayerMode::NPC && instance->npcHelper)
            instance->npcHelper->isMaskNeeded = true;
    };
}

void MultiplayerController::OnDestroy() {
    if (npcHelper) npcHelper->DestroyQuickGame();
    if (localHelper) localHelper->DestroyQuickGame();
    if (instance == this) instance = nullptr;
}

// Replaces and destroys a helper that already exists. HostLocalGame and JoinLocalGame rely on this
// for a fresh start, while CreateQuickGame calls it only when there is none.
void MultiplayerController::InitLocalMultiplayer() { localHelper = std::make_unique<MC_LocalHelperCtrl>(); }
void MultiplayerController::InitNPCMultiplayer() { npcHelper = std::make_unique<MC_NPCHelperCtrl>(*this); }

void MultiplayerController::CreateQuickGame(Data::MultiplayerMode m, bool isServer) {
    mode = m;
    gameStarted = false;
    if (mode == Data::MultiplayerMode::NPC) {
        if (!npcHelper) InitNPCMultiplayer();
        npcHelper->CreateQuickGame();
        return;
    }
    if (mode == Data::MultiplayerMode::LOCAL_WIFI) {
        if (!localHelper) InitLocalMultiplayer();
        isHost = isServer;
        localHelper->CreateQuickGame(isServer);
    }
    // A second call must not leave two loops running, each sending its own snapshots.
    if (_syncRoutine) StopRoutine(_syncRoutine);
    _syncRoutine = StartRoutine(_SyncRoutine());
}

void MultiplayerController::DestroyQuickGame() {
    if (mode == Data::MultiplayerMode::NPC && npcHelper) npcHelper->DestroyQuickGame();
    if (mode == Data::MultiplayerMode::LOCAL_WIFI && localHelper) localHelper->DestroyQuickGame();
    if (_syncRoutine) StopRoutine(_syncRoutine);
    _syncRoutine = {};
    gameStarted = false;
    // Forgets the probe that is out, so a reply arriving after the teardown no longer changes
    // latency.
    _pendingProbe = 0;
}

void MultiplayerController::EmitEvent(const std::string& actionName, const Json* data, bool isReliable,
                                      const std::string*) {
    // Callers need not check the mode: against the bot, or with no helper yet, the event ends here
    // without being counted or shown to onSend.
    if (mode != Data::MultiplayerMode::LOCAL_WIFI || !localHelper) return;
    const std::string text = Multiplayer::EnvelopeText(actionName, data);
    ++messagesSent;
    if (onSend) onSend(text, isReliable);
    localHelper->SendMessage(text, isReliable);
}

void MultiplayerController::OnTextReceived(const std::string& text, Sender sender) {
    std::string error;
    std::optional<Json> envelope = Multiplayer::ParseEnvelope(text, error);
    if (!envelope) {
        ++messagesRefused;
        engine::Log::Warning("Multiplayer message dropped: " + error);
        return;
    }
    OnEventReceived(*envelope, sender);
}

void MultiplayerController::OnEventReceived(const Json& envelope, Sender sender) {
    auto name = envelope.find("actionName");
    // Checked again because this method is public and can be handed an envelope that never went
    // through ParseEnvelope.
    if (!envelope.is_object() || name == envelope.end() || !name->is_string()) {
        ++messagesRefused;
        engine::Log::Warning("Multiplayer message dropped: no \"actionName\"");
        return;
    }
    const std::string actionName = name->get<std::string>();
    if (BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT && actionName != "roundTrip" &&
        actionName != "roundTripReply")
        engine::Log::Debug("Multiplayer message: " + envelope.dump());
    // Static, so that d can refer to it; a handler gets an object to search even when "data" is
    // missing.
    static const Json kEmpty = Json::object();
    auto data = envelope.find("data");
    const Json& d = data != envelope.end() && data->is_object() ? *data : kEmpty;
    std::string why;
    if (!eventHelper->Dispatch(*this, actionName, d, sender, why)) {
        ++messagesRefused;
        engine::Log::Warning("Multiplayer message \"" + actionName.substr(0, 64) + "\" dropped: " + why);
        return;
    }
    ++messagesReceived;
}

bool MultiplayerController::HostLocalGame(int port, std::string& error) {
    InitLocalMultiplayer();
    opponentConnected = false;
    localMultiplayerOpponentName.clear();
    CreateQuickGame(Data::MultiplayerMode::LOCAL_WIFI, true);
    LocalServerObjectCtrl* server = localHelper->_serverObject.Get();
    if (!server || !server->CreateServer(Network().bindAddress, port)) {
        error = "Cannot host a game on this network!";
        return false;
    }
    UpdateUsers();
    // Announces the port the server really got, which differs from the argument when that was 0.
    if (ServerDiscovery::instance) ServerDiscovery::instance->SetAsServer(server->port(), player.nickname);
    return true;
}

bool MultiplayerController::JoinLocalGame(const std::string& address, int port, const std::string& hostName,
                                          std::string& error) {
    InitLocalMultiplayer();
    opponentConnected = false;
    CreateQuickGame(Data::MultiplayerMode::LOCAL_WIFI, false);
    localMultiplayerConnectedIP = address;
    localMultiplayerOpponentName = hostName;
    LocalClientObjectCtrl* client = localHelper->_clientObject.Get();
    if (!client || !client->CreateClient(address, port)) {
        error = "Cannot join this game!";
        return false;
    }
    UpdateUsers();
    // The host counts as connected only once the serverConnected handler has run, not because this
    // returns true.
    return true;
}

bool MultiplayerController::StartLocalGame(std::string& error) {
    if (mode != Data::MultiplayerMode::LOCAL_WIFI || !isHost || !opponentConnected) {
        error = "No players connected!";
        return false;
    }
    // The lowest bit is forced to 1 because 0 means no seed in StartGame: a draw of 0 becomes 1, a
    // draw of 8 becomes 9, and 9 stays 9.
    sessionSeed = engine::Random::Sim().NextU32() | 1u;
    Json data = Json::object();
    data["userId"] = GetOwnId();
    data["seed"] = sessionSeed;
    EmitEvent("startGame", &data, true);
    StartGame();
    return true;
}

// Open to host and client alike, unlike StartLocalGame. No seed is sent: both sides still hold the
// one from startGame, and StartGame seeds with it again, so the rerun begins from the same random
// state.
bool MultiplayerController::TryAgainLocalGame(std::string& error) {
    if (mode != Data::MultiplayerMode::LOCAL_WIFI || !opponentConnected || !gameStarted) {
        error = "Opponent disconnected!";
        return false;
    }
    Json data = Json::object();
    data["userId"] = GetOwnId();
    EmitEvent("restartGame", &data, true);
    RestartGame();
    return true;
}

void MultiplayerController::UpdateUsers() {
    if (mode == Data::MultiplayerMode::NPC) {
        player = Data::UserData("1", Nickname());
        if (npcHelper) opponent = npcHelper->opponent;
    } else if (mode == Data::MultiplayerMode::LOCAL_WIFI && localHelper) {
        player = Data::UserData(isHost ? localHelper->serverId : localHelper->clientId, Nickname());
        opponent = Data::UserData();
        if (opponentConnected)
            opponent =
                Data::UserData(isHost ? localHelper->clientId : localHelper->serverId, localMultiplayerOpponentName);
    }
    const Hooks& hooks = GetHooks();
    if (hooks.lobbyOpen && hooks.lobbyOpen()) CallHook(hooks.lobbyRefresh);
}

void MultiplayerController::StartGame() {
    SceneController* director = SceneController::instance;
    if (!director) return;
    // Must come before LoadCampaign, so that random draws made while loading already follow the
    // shared seed. With seed 0 the generator runs on as it is.
    if (sessionSeed != 0) engine::Random::Sim().Seed(sessionSeed);
    director->LoadCampaign(kMultiplayerMission);
    gameStarted = true;
    // Over the network the battle tells the peer what happens on it.
    if (mode == Data::MultiplayerMode::LOCAL_WIFI) director->isOnMultiplayerMode = true;
    if (StageItemBaseCtrl* stage = director->stage()) stage->InitMultiplayer("", player, opponent);
    CallHook(GetHooks().closeMultiplayerWindows);
}

void MultiplayerController::RestartGame() {
    if (SceneController::instance) SceneController::instance->UnloadMission();
    StartGame();
    CallHook(GetHooks().closeMultiplayerResultWindow);
}

void MultiplayerController::UpdateLatency() {
    _lastRoundTripTime = RealNow();
    // Ids start at 1, leaving 0 to mean that no probe is out. A new probe replaces one still
    // unanswered, whose reply then no longer counts.
    _pendingProbe = ++_probeCounter;
    Json data = Json::object();
    data["probeId"] = _pendingProbe;
    EmitEvent("roundTrip", &data);
}

void MultiplayerController::_OnRoundTrip(const Json& data) {
    Json reply = Json::object();
    auto id = data.find("probeId");
    // Echoes a usable id only. Otherwise the reply goes out without one, and the asking side
    // ignores it.
    if (id != data.end() && id->is_number_integer() && id->get<std::int64_t>() >= 0) reply["probeId"] = *id;
    EmitEvent("roundTripReply", &reply);
}

// With probe 3 out, a late reply to 2 is ignored. The reply to 3 is taken and resets the id to 0,
// so a second copy of it is ignored too.
void MultiplayerController::_OnRoundTripReply(const Json& data) {
    auto id = data.find("probeId");
    // Only the answer to the probe out now counts, once.
    if (_pendingProbe == 0 || id == data.end() || !id->is_number_integer() ||
        id->get<std::int64_t>() != std::int64_t(_pendingProbe)) {
        engine::Log::Debug("Latency reply ignored: it answers no probe out now");
        return;
    }
    _pendingProbe = 0;
    // Half the round trip, taking both directions as equally slow: a reply after 0.125 s gives
    // 0.0625 s, logged as 62 ms because the cast cuts the fraction.
    latency = float((RealNow() - _lastRoundTripTime) * 0.5);
    engine::Log::Info("Multiplayer latency " + std::to_string(int(latency * 1000)) + " ms");
}

std::string MultiplayerController::GetOwnId() const {
    return mode == Data::MultiplayerMode::LOCAL_WIFI && localHelper ? localHelper->ownId() : std::string();
}

std::string MultiplayerController::GetPeerId() const {
    if (mode != Data::MultiplayerMode::LOCAL_WIFI || !localHelper) return std::string();
    return isHost ? localHelper->clientId : localHelper->serverId;
}

// Tokens begin at 1, so 0 can stand for no registration, as the hook set in Awake returns it
// without a controller.
int MultiplayerController::AddRoomActionHandler(std::function<void(const Json&)> handler) {
    const int token = _nextRoomToken++;
    _roomActionHandlers[token] = std::move(handler);
    return token;
}

void MultiplayerController::RemoveRoomActionHandler(int token) { _roomActionHandlers.erase(token); }

// Tokens grow and the map is sorted by them, which gives the order of adding. As the pass runs
// over a copy, a handler removed before its turn is still called this once.
void MultiplayerController::RaiseRoomAction(const Json& data) {
    auto handlers = _roomActionHandlers;  // a handler may remove itself
    for (auto& [token, handler] : handlers)
        if (handler) handler(data);
}

MultiplayerController::Json MultiplayerController::BuildSnapshot() const {
    Json snapshot = Json::object();
    Json units = Json::array();
    const SceneController* d = SceneController::instance;
    if (d)
        for (const auto& ref : d->userUnitsPooler.pooledItems) {
            const SceneItemBaseCtrl* u = ref.Get();
            // The pool also holds units that are not on the field; they are skipped, as are
            // enemies. A destroyed unit still active is listed, and DESTROYED wins over WALK in
            // its state.
            if (!u || !u->gameObject()->activeInHierarchy() || u->waitingToUnload || u->isEnemy) continue;
            const engine::Vector3 p = u->GetPosition();
            units.push_back({{"instanceId", u->instanceId},
                             {"posX", p.x},
                             {"posY", p.y},
                             {"isInTrench", u->isInCover},
                             {"isWalking", u->WalkHelper && u->WalkHelper->isWalking},
                             {"state", int(u->isDestroyed                              ? Data::State::DESTROYED
                                           : u->WalkHelper && u->WalkHelper->isWalking ? Data::State::WALK
                                                                                       : Data::State::IDLE)}});
        }
    snapshot["units"] = units;
    snapshot["killedUnits"] = d ? Json(d->killedUnits) : Json::array();
    snapshot["diedUnits"] = d ? Json(d->diedUnits) : Json::array();
    snapshot["warEnded"] = d && d->warEnded;
    snapshot["warPassed"] = d && d->warPassed;
    return snapshot;
}

bool MultiplayerController::_SyncUnit(const Json& unit) {
    if (!unit.is_object()) return false;
    auto id = unit.find("instanceId");
    if (id == unit.end() || !id->is_string()) return false;
    auto number = [&](const char* key, double fallback) {
        auto it = unit.find(key);
        return it != unit.end() && it->is_number() ? it->get<double>() : fallback;
    };
    auto flag = [&](const char* key) {
        auto it = unit.find(key);
        return it != unit.end() && it->is_boolean() && it->get<bool>();
    };
    const double posX = number("posX", -999), posY = number("posY", -999);
    SceneController* d = SceneController::instance;
    SceneItemBaseCtrl* u = d ? d->GetSceneItemEnemyByInstanceId(id->get<std::string>()) : nullptr;
    if (!u) return false;
    // If either coordinate is missing, the unit keeps its place and only the flags below apply.
    const bool hasPosition = unit.contains("posX") && unit.contains("posY");
    if (hasPosition) {
        // The peer's field is the mirror of this one.
        const double x = -posX, y = posY;
        // The two ends may lie in either order, and a margin of 1 is added. With ends at -20 and
        // 20 the range is -21..21: a peer's posX of 15 becomes -15 and passes, while -30 becomes
        // 30 and is refused.
        const SceneItemWorld* w = SceneItemWorld::instance;
        const double left = w ? std::min(w->startPoint.x, w->endPoint.x) - 1.0 : -50.0;
        const double right = w ? std::max(w->startPoint.x, w->endPoint.x) + 1.0 : 50.0;
        if (!std::isfinite(x) || !std::isfinite(y) || x < left || x > right || y < -6.0 || y > 6.0) {
            engine::Log::Warning("Snapshot unit " + u->instanceId + " dropped: its position lies outside the stage");
            return false;
        }
        const engine::Vector3 at{float(x), float(y), 0.f};
        const engine::Vector3 now = u->GetPosition();
        // Differences up to 1 are left alone, which avoids a jump at each small drift: off by 0.6
        // the unit stays, off by 1.5 it is moved.
        if (std::hypot(double(now.x) - x, double(now.y) - y, double(now.z)) > 1.0) u->SetPosition(at);
    }
    u->isInCover = flag("isInTrench");
    if (u->WalkHelper) {
        const bool walk = flag("isWalking");
        if (walk && !u->WalkHelper->isWalking) u->WalkHelper->StartWalk();
        else if (!walk && u->WalkHelper->isWalking) u->WalkHelper->StopWalk();
    }
    return true;
}

engine::Routine MultiplayerController::_SyncRoutine() {
    for (;;) {
        // Waits first, so no snapshot leaves at the moment the game is created. They go out
        // unreliably; a lost one is made up for by the next.
        co_await engine::WaitForSeconds(3);
        const Json snapshot = BuildSnapshot();
        EmitEvent("syncData", &snapshot);
    }
}

void MultiplayerController::PumpNetwork() {
    // Received messages are handled inside this call, so code they reach must not replace
    // localHelper, as InitLocalMultiplayer does, while its Pump is still running.
    if (localHelper) localHelper->Pump();
    if (ServerDiscovery* discovery = ServerDiscovery::instance; discovery && !discovery->IsDestroying())
        discovery->Pump();
}

void MultiplayerNetworkSystem::OnStage(engine::FrameStage stage) {
    if (stage != engine::FrameStage::Network) return;
    if (MultiplayerController* mc = MultiplayerController::instance; mc && !mc->IsDestroying()) mc->PumpNetwork();
}
