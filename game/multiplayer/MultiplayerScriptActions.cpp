/*
 * Lets script lines run a multiplayer session without the lobby. Each action looks up the session,
 * reads its options over the defaults, then calls the session controller. What must wait for a
 * peer is left as a flag and a deadline on one driver component, whose per-frame update finishes
 * it later. The actions therefore return before a peer is there, and a late failure shows up only
 * in the log.
 */
#include "game/multiplayer/MultiplayerScriptActions.h"

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/director/BattleHooks.h"
#include "game/data/BuildConfig.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/multiplayer/ServerDiscovery.h"
#include "game/storage/LocalStore.h"

namespace {
using Json = engine::Application::Json;

// Drives a scripted local game the way the lobby would: the host starts the
// battle once its opponent is in, a client without an address joins the first
// host it finds. While the session waits, frames are paced in real time so a
// headless run does not race through its frames before the peer is there.
class ScriptedSessionCtrl : public engine::Component {
public:
    // Driver() tests this with Get() before each use and makes a new component when that gives
    // null.
    static inline engine::Ref<ScriptedSessionCtrl> current;
    // A one-shot request, like joinFirstFound: Update clears it before acting on it, so a start
    // that fails is logged once and not retried every frame.
    bool startWhenJoined = false;
    bool joinFirstFound = false;
    // In seconds on the clock of Real(), not game time. It matters only while one of the two flags
    // is set.
    double giveUpAt = 0;

    // Acts only between opening a local session and the start of its game. Once gameStarted is set
    // it returns at the top, so the battle's frames are not slowed by the sleep below.
    void Update() override {
        MultiplayerController* mc = MultiplayerController::instance;
        if (!mc || mc->mode != Data::MultiplayerMode::LOCAL_WIFI || mc->gameStarted) return;
        const double now = Real();
        if (joinFirstFound && ServerDiscovery::instance && !ServerDiscovery::instance->connectionList.empty()) {
            joinFirstFound = false;
            // The shared pointer is copied, so the entry outlives any rebuild of the list while
            // the join reads its address, port and name.
            const auto entry = ServerDiscovery::instance->connectionList.front();
            ServerDiscovery::instance->StopClient();
            std::string error;
            if (!mc->JoinLocalGame(entry->ipAddress, entry->port, entry->name, error)) engine::Log::Error(error);
        }
        // Only the host starts, and only with its opponent connected. The return skips the
        // deadline check, so a peer arriving in the very frame the wait runs out still gets its
        // game.
        if (startWhenJoined && mc->isHost && mc->opponentConnected) {
            startWhenJoined = false;
            std::string error;
            if (!mc->StartLocalGame(error)) engine::Log::Error(error);
            return;
        }
        // Checked after both attempts above. With "waitSeconds" 5 set at clock time 100, the first
        // waiting frame past 105 logs the error. Clearing the flags keeps it to one line; the
        // session itself is left as it is.
        if ((startWhenJoined || joinFirstFound) && now > giveUpAt) {
            engine::Log::Error("The local game found no peer in time");
            startWhenJoined = joinFirstFound = false;
        }
        // Caps a waiting run at roughly 500 frames a second. It still applies after the deadline,
        // for as long as the session has no started game.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // The steady clock does not jump when the system time is changed, so a deadline keeps its
    // length.
    static double Real() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

ScriptedSessionCtrl& Driver() {
    if (!ScriptedSessionCtrl::current.Get())
        ScriptedSessionCtrl::current = engine::Ref<ScriptedSessionCtrl>(
            engine::GameObject::Create("_ScriptedSession")->AddComponent<ScriptedSessionCtrl>());
    return *ScriptedSessionCtrl::current.Get();
}

// Reuses a discovery component that already exists; its Awake sets `instance`, which is how later
// calls find the one made here.
ServerDiscovery& Discovery() {
    if (ServerDiscovery::instance) return *ServerDiscovery::instance;
    engine::GameObject* object = engine::GameObject::Create("_ServerDiscovery");
    object->AddComponent<UDPController>();
    return *object->AddComponent<ServerDiscovery>();
}

// On null the error is already set, so callers just return false.
MultiplayerController* Session(std::string& error) {
    if (!MultiplayerController::instance) error = "the multiplayer session is not running yet";
    return MultiplayerController::instance;
}

// An absent key is no error and leaves `out` as it was, which is how defaults survive. A key that
// is present must hold a non-empty string.
bool ReadText(const Json& line, const char* key, std::string& out, std::string& error) {
    if (!line.contains(key)) return true;
    if (!line[key].is_string() || line[key].get<std::string>().empty()) {
        error = std::string("\"") + key + "\" must be a non-empty text";
        return false;
    }
    out = line[key].get<std::string>();
    return true;
}

// Follows the same rule for absent keys. `min` differs by use: "host" accepts 0 for its own port,
// the other ports start at 1.
bool ReadPort(const Json& line, const char* key, int min, int& out, std::string& error) {
    if (!line.contains(key)) return true;
    std::int64_t value = 0;
    if (!engine::Application::ScriptInteger(line, key, min, 65535, value, error)) return false;
    out = int(value);
    return true;
}

// Whole seconds from 1 to 600; without the key the caller's 60 stays.
bool ReadSeconds(const Json& line, double& out, std::string& error) {
    if (!line.contains("waitSeconds")) return true;
    std::int64_t value = 0;
    if (!engine::Application::ScriptInteger(line, "waitSeconds", 1, 600, value, error)) return false;
    out = double(value);
    return true;
}
}  // namespace

void InstallMultiplayer(engine::Application& app) {
    app.engine().AddSystem(std::make_unique<MultiplayerNetworkSystem>());
    // The section is left out when there is no session or its mode is NONE, so readers of the
    // summary must not count on it.
    app.AddSummaryWriter([](Json& s) {
        const MultiplayerController* mc = MultiplayerController::instance;
        if (!mc || mc->mode == Data::MultiplayerMode::NONE) return;
        s["multiplayer"] = {{"mode", int(mc->mode)},
                            {"is_host", mc->isHost},
                            {"player_id", mc->player.id},
                            {"opponent_id", mc->opponent.id},
                            {"opponent_name", mc->opponent.nickname},
                            {"opponent_connected", mc->opponentConnected},
                            {"game_started", mc->gameStarted},
                            {"messages_sent", mc->messagesSent},
                            {"messages_received", mc->messagesReceived},
                            {"messages_refused", mc->messagesRefused}};
    });
    // "host": hosts a local game (`port`, `bind`, `announce`, `announcePort`);
    // with `startWhenJoined` the battle starts once a client is in (waiting at
    // most `waitSeconds` of real time, 60 by default).
    engine::Application::RegisterScriptAction("host", [](const Json& line, std::string& error) {
        MultiplayerController* mc = Session(error);
        if (!mc) return false;
        // A reference to the shared settings: "bind", "announce" and "announcePort" are written
        // straight into it and stay for later actions that omit them. The game port goes into a
        // local instead.
        auto& net = MultiplayerController::Network();
        int port = net.gamePort;
        double wait = 60;
        if (!ReadPort(line, "port", 0, port, error) || !ReadText(line, "bind", net.bindAddress, error) ||
            !ReadText(line, "announce", net.announceAddress, error) ||
            !ReadPort(line, "announcePort", 1, net.announcePort, error) || !ReadSeconds(line, wait, error))
            return false;
        // Created before hosting, so that a discovery component is there when the session opens.
        Discovery();
        if (!mc->HostLocalGame(port, error)) return false;
        ScriptedSessionCtrl& driver = Driver();
        driver.startWhenJoined = line.value("startWhenJoined", false);
        driver.giveUpAt = ScriptedSessionCtrl::Real() + wait;
        return true;
    });
    // "join": joins the host at `address`:`port`, or without an address the first
    // host heard on `announcePort` within `waitSeconds`.
    engine::Application::RegisterScriptAction("join", [](const Json& line, std::string& error) {
        MultiplayerController* mc = Session(error);
        if (!mc) return false;
        auto& net = MultiplayerController::Network();
        std::string address;
        int port = net.gamePort;
        double wait = 60;
        if (!ReadText(line, "address", address, error) || !ReadPort(line, "port", 1, port, error) ||
            !ReadPort(line, "announcePort", 1, net.announcePort, error) || !ReadSeconds(line, wait, error))
            return false;
        ScriptedSessionCtrl& driver = Driver();
        driver.giveUpAt = ScriptedSessionCtrl::Real() + wait;
        // With no address nothing can be joined yet, so success here only means that the search
        // has begun. Update does the join when the list gets its first entry.
        if (address.empty()) {
            mc->InitLocalMultiplayer();
            // Needed for the search to finish, since Update ignores a session in any other mode.
            mc->mode = Data::MultiplayerMode::LOCAL_WIFI;
            Discovery().SetAsClient();
            driver.joinFirstFound = true;
            return true;
        }
        return mc->JoinLocalGame(address, port, std::string(), error);
    });
    // "startGame": the host's start button.
    engine::Application::RegisterScriptAction("startGame", [](const Json&, std::string& error) {
        MultiplayerController* mc = Session(error);
        if (!mc) return false;
        std::string message;
        // A refused start is shown to the player and logged, yet the action succeeds and the
        // script goes on. Only a missing session fails it; "tryAgain" works the same way.
        if (!mc->StartLocalGame(message)) {
            CallHook(BattleHooks::Get().showMessageWindow, message, 2.f);
            engine::Log::Warning(message);
        }
        return true;
    });
    // "tryAgain": the multiplayer result window's try-again.
    engine::Application::RegisterScriptAction("tryAgain", [](const Json&, std::string& error) {
        MultiplayerController* mc = Session(error);
        if (!mc) return false;
        std::string message;
        if (!mc->TryAgainLocalGame(message)) {
            CallHook(BattleHooks::Get().showMessageWindow, message, 2.f);
            engine::Log::Warning(message);
        }
        return true;
    });
    engine::Application::RegisterScriptAction("leave", [](const Json&, std::string& error) {
        MultiplayerController* mc = Session(error);
        if (mc) mc->DestroyQuickGame();
        return mc != nullptr;
    });
    // "bot": a game against the bot opponent (development builds).
    engine::Application::RegisterScriptAction("bot", [](const Json&, std::string& error) {
        // Tested before the session is looked up, so other environments get this reason whether or
        // not a session runs.
        if (BuildConfig::env != Data::ENVIRONMENT::DEVELOPMENT) {
            error = "the bot opponent is offered in development only (--env development)";
            return false;
        }
        MultiplayerController* mc = Session(error);
        if (!mc) return false;
        mc->InitNPCMultiplayer();
        mc->CreateQuickGame(Data::MultiplayerMode::NPC, false);
        return true;
    });
}
