#include <cmath>
#include <limits>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/battle/BattleFixture.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/multiplayer/LocalTransport.h"
#include "game/multiplayer/MC_LocalHelperCtrl.h"
#include "game/multiplayer/MC_NPCHelperCtrl.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/multiplayer/MultiplayerEnvelope.h"
#include "game/multiplayer/ServerDiscovery.h"

using Json = Multiplayer::Json;
using Sender = MultiplayerController::Sender;

TEST(MultiplayerEnvelope, RoundTripAndRefusals) {
    std::string error;
    // A null data pointer still produces an empty object under "data", so a reader finds that key
    // in either case.
    auto back = Multiplayer::ParseEnvelope(Multiplayer::EnvelopeText("startGame", nullptr), error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dump(), R"({"actionName":"startGame","data":{}})");
    const Json data = {{"userId", "1"}};
    EXPECT_EQ(Multiplayer::ParseEnvelope(Multiplayer::EnvelopeText("roomAction", &data), error)->at("data"), data);

    // The padding alone is as long as the limit, so the whole text is over it. It is otherwise a
    // well-formed envelope, which leaves its size as the reason for refusal.
    const std::string tooLarge =
        R"({"actionName":"x","data":{"pad":")" + std::string(Multiplayer::kMaxMessageBytes, 'a') + "\"}}";
    for (const std::string& text : {std::string("not json"), std::string("[1,2]"), std::string(R"({"data":{}})"),
                                    std::string(R"({"actionName":5})"), tooLarge}) {
        // Cleared for each text, or a message left by the case before would satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(Multiplayer::ParseEnvelope(text, error)) << text.substr(0, 40);
        EXPECT_FALSE(error.empty());
    }
}

// Battle fixture with a MultiplayerController added. LocalSession puts the controller into a
// chosen state by writing its fields, and Receive tells whether a message was accepted in that
// state.
class SessionTest : public BattleTest {
public:
    MultiplayerController* mc = nullptr;
    std::vector<Json> sent;

    void SetUp() override {
        // Lanes for mission 101, the one a multiplayer start loads; they are entered before the
        // base SetUp runs.
        laneFiles[101] = "--C1-\n--C2-\n--C3-\n";
        BattleTest::SetUp();
        engine->AddSystem(std::make_unique<MultiplayerNetworkSystem>());
        mc = engine::GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
        // Stands in for the transport. Json::parse throws on malformed text, so a badly formed
        // outgoing message fails the test at the point of sending.
        mc->onSend = [this](const std::string& text, bool) { sent.push_back(Json::parse(text)); };
    }
    // A local session with no transport object, as host or client.
    void LocalSession(bool host, bool connected, bool started = false) {
        // The initialisation comes first and the fields are written over it, so that it cannot
        // undo the state asked for.
        mc->InitLocalMultiplayer();
        mc->mode = Data::MultiplayerMode::LOCAL_WIFI;
        mc->isHost = host;
        mc->localHelper->isServer = host;
        mc->opponentConnected = connected;
        mc->gameStarted = started;
    }
    // Accepted means that messagesReceived rose by exactly one; a refused message leaves it alone.
    bool Receive(const std::string& name, const Json& data, Sender sender) {
        const int before = mc->messagesReceived;
        mc->OnEventReceived(Multiplayer::MakeEnvelope(name, &data), sender);
        return mc->messagesReceived == before + 1;
    }
};

TEST_F(SessionTest, DispatchTakesMessagesOnlyFromThePeerInTheirState) {
    struct Case {
        const char* name;
        Json data;
        Sender sender;
        // The first three flags are the receiver's state before the message arrives; the last is
        // the expected verdict.
        bool host, connected, started, accepted;
    };
    const Json fromHost = {{"userId", "1"}}, fromClient = {{"userId", "2"}};
    // The refused startGame rows each differ from the accepted first row in one field, so each
    // isolates one condition. Connection news is accepted from the transport and game messages
    // from the peer: clientConnected and roomAction appear with both senders and opposite results.
    const std::vector<Case> cases = {
        {"startGame", fromHost, Sender::Peer, false, true, false, true},
        {"startGame", fromClient, Sender::Peer, false, true, false, false},     // wrong user id
        {"startGame", fromHost, Sender::Transport, false, true, false, false},  // not the peer
        {"startGame", fromHost, Sender::Peer, true, true, false, false},        // a host is not started
        {"startGame", fromHost, Sender::Peer, false, true, true, false},        // already playing
        {"restartGame", fromHost, Sender::Peer, false, true, true, true},
        {"restartGame", fromHost, Sender::Peer, false, true, false, false},  // nothing to restart
        {"serverDisconnected", fromHost, Sender::Peer, false, true, false, true},
        {"serverDisconnected", fromClient, Sender::Peer, false, true, false, false},
        {"serverDisconnected", fromHost, Sender::Peer, true, true, false, false},
        {"clientDisconnected", fromClient, Sender::Transport, true, true, false, true},
        {"clientConnected", Json{{"name", "ada"}}, Sender::Peer, true, false, false, false},
        {"clientConnected", Json{{"name", "ada"}}, Sender::Transport, true, false, false, true},
        {"roomAction", Json{{"actionName", "dropUnit"}}, Sender::Peer, true, true, true, true},
        {"roomAction", Json{{"actionName", "dropUnit"}}, Sender::Transport, true, true, true, false},
        {"noSuchMessage", Json::object(), Sender::Peer, true, true, true, false},
    };
    for (const Case& c : cases) {
        // The state is set again for each row because an accepted message changes it. After the
        // first startGame, for instance, the next row would be refused for a running game and not
        // for its user id.
        LocalSession(c.host, c.connected, c.started);
        EXPECT_EQ(Receive(c.name, c.data, c.sender), c.accepted) << c.name << " " << c.data.dump();
    }
    // The text path refuses what is not an envelope.
    LocalSession(true, true);
    const int refused = mc->messagesRefused;
    mc->OnTextReceived("{oops", Sender::Peer);
    EXPECT_EQ(mc->messagesRefused, refused + 1);
}

TEST_F(SessionTest, JoinedClientStartsOnTheHostsWordAndRoomActionsReachHandlers) {
    InitDirector();
    LocalSession(false, true);
    // The host has id "1" and the joined client "2", which is why the start message below must
    // carry "1".
    mc->UpdateUsers();
    EXPECT_EQ(mc->player.id, "2");
    EXPECT_EQ(mc->opponent.id, "1");
    ASSERT_TRUE(Receive("startGame", Json{{"userId", "1"}, {"seed", 77}}, Sender::Peer));
    EXPECT_TRUE(mc->gameStarted);
    EXPECT_EQ(director->currentMission, 101);
    EXPECT_TRUE(director->isOnMultiplayerMode);
    ASSERT_NE(director->stage(), nullptr);
    ASSERT_NE(director->stage()->MultiplayerHelper, nullptr);
    EXPECT_EQ(director->stage()->MultiplayerHelper->user().id, "2");
    int heard = 0;
    const int token =
        mc->AddRoomActionHandler([&](const Json& d) { heard += d.value("actionName", "") == "dropUnit"; });
    EXPECT_TRUE(Receive("roomAction", Json{{"actionName", "dropUnit"}, {"data", Json::object()}}, Sender::Peer));
    // The handler holds a reference to the local counter, so it must be removed before the test
    // returns.
    mc->RemoveRoomActionHandler(token);
    EXPECT_EQ(heard, 1);
    // A second start from the same peer is out of place.
    EXPECT_FALSE(Receive("startGame", Json{{"userId", "1"}}, Sender::Peer));
}

TEST_F(SessionTest, LatencyComesOnlyFromTheAnswerToTheProbe) {
    LocalSession(true, true);
    mc->UpdateLatency();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["actionName"], "roundTrip");
    const auto id = sent[0]["data"]["probeId"].get<std::uint32_t>();
    EXPECT_EQ(id, mc->pendingProbeId());
    // What Receive returns is not checked here; the rule is that an answer without an id, or with
    // the wrong one, leaves the probe pending.
    Receive("roundTripReply", Json::object(), Sender::Peer);             // unsolicited
    Receive("roundTripReply", Json{{"probeId", id + 1}}, Sender::Peer);  // another probe's
    EXPECT_EQ(mc->pendingProbeId(), id);
    Receive("roundTripReply", Json{{"probeId", id}}, Sender::Peer);
    // Zero stands for no pending probe.
    EXPECT_EQ(mc->pendingProbeId(), 0u);
    EXPECT_GE(mc->latency, 0.f);
    EXPECT_LT(mc->latency, 1.f);  // real time, not the game clock's
    // The peer's probe is answered with its id.
    Receive("roundTrip", Json{{"probeId", 9}}, Sender::Peer);
    EXPECT_EQ(sent.back()["actionName"], "roundTripReply");
    EXPECT_EQ(sent.back()["data"]["probeId"], 9);
}

TEST_F(SessionTest, SnapshotMovesOnlyToFinitePositionsOnTheStage) {
    InitDirector();
    director->LoadCampaign(1);
    director->OnMissionLoaded();
    SceneItemBaseCtrl* enemy = Unit(true, 1);
    ASSERT_NE(enemy, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Json posX, posY;
        bool applied;
    };
    // The unit's x is mirrored on arrival, so a sent 5 is applied as -5. The refused rows cover a
    // value that is not finite and ones too far out on either axis.
    const std::vector<Case> cases = {
        {5.0, -0.5, true}, {nan, 0.0, false}, {1e9, 0.0, false}, {-20.0, 0.0, false}, {5.0, 1e9, false}};
    for (const Case& c : cases) {
        // Each case starts from x = -3, so a refused snapshot is seen as a unit that has not
        // moved.
        enemy->SetPosition({-3, 0, 0});
        // The NaN row is built in memory and never goes through text, so the value is still a
        // floating-point NaN when _SyncUnit reads it, and the check for finite numbers is what it
        // meets.
        Json unit = {{"instanceId", enemy->instanceId}, {"posX", c.posX}, {"posY", c.posY}, {"isInTrench", false}};
        // JSON has no NaN: a NaN written by a peer reads as null, which is no number.
        EXPECT_EQ(mc->_SyncUnit(unit), c.applied) << unit.dump();
        EXPECT_FLOAT_EQ(enemy->GetPosition().x, c.applied ? -5.f : -3.f) << unit.dump();
    }
    EXPECT_FALSE(mc->_SyncUnit(Json{{"instanceId", "nobody"}, {"posX", 1}, {"posY", 0}}));
}

TEST_F(SessionTest, HostListExpiresWithinASecondAndRefusesBadEntries) {
    MultiplayerController::Network().announcePort = 39331;
    auto* discovery = engine::GameObject::Create("Lobby")->AddComponent<ServerDiscovery>();
    int rebuilt = 0;
    discovery->onConnectionInfos = [&](const std::vector<ServerDiscovery::Entry>&) { ++rebuilt; };
    discovery->SetAsClient();
    const double now = engine::Time::time();
    EXPECT_TRUE(discovery->AddHost("127.0.0.1", 4000, "ada", now + 0.5));
    EXPECT_TRUE(discovery->AddHost("127.0.0.2", 4001, "bob", now + 5));
    // One field is wrong in each entry: an address that is no IP, a port of 0, a port above 65535,
    // an empty name and a name with a control character.
    for (auto [address, port, name] :
         {std::tuple{"not an address", 4000, "x"}, std::tuple{"127.0.0.3", 0, "x"}, std::tuple{"127.0.0.3", 70000, "x"},
          std::tuple{"127.0.0.3", 4000, ""}, std::tuple{"127.0.0.3", 4000, "bell\a"}})
        EXPECT_FALSE(discovery->AddHost(address, port, name, now + 5)) << address << " " << port;
    EXPECT_FALSE(discovery->AddHost("127.0.0.3", 4000, std::string(40, 'n'), now + 5));
    EXPECT_FALSE(discovery->OnAnnouncement("127.0.0.3", R"({"game":"other","name":"x","port":1})"));
    ASSERT_EQ(discovery->connectionList.size(), 2u);
    // Reset after the additions, so that the count below covers the expiry alone.
    rebuilt = 0;
    // The first host runs out at 0.5 s. Allowing a second for the list to notice gives 1.5 s, just
    // inside this wait, while the second host lasts until 5 s.
    StepSeconds(1.55);
    ASSERT_EQ(discovery->connectionList.size(), 1u);
    EXPECT_EQ(discovery->connectionList[0]->name, "bob");
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(discovery->addressToConnectionInfoMap.count("127.0.0.1"), 0u);
    discovery->StopClient();
}

TEST_F(SessionTest, BadAnnouncementsAreLoggedOncePerSenderAndMinute) {
    auto* discovery = engine::GameObject::Create("Lobby")->AddComponent<ServerDiscovery>();
    int warnings = 0;
    const int token = engine::Log::AddListener([&](const engine::LogMessage& m) {
        if (m.kind == engine::LogKind::Warning && m.text.starts_with("Host announcement dropped")) ++warnings;
    });
    const char* bad[] = {R"({"game":"other","name":"x","port":1})", R"({"game":5,"name":"x","port":1})", "not json",
                         R"({"game":"trenchwork","name":"","port":4000})",
                         R"({"game":"trenchwork","name":"x","port":0})"};
    // Each of the five texts comes round 20 times, yet one warning is expected: the limit goes by
    // sender and not by the reason for refusal. The refusal itself is returned every time.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(discovery->OnAnnouncement("10.0.0.7", bad[i % 5]));
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(discovery->OnAnnouncement("10.0.0.8", bad[0]));  // another sender
    EXPECT_EQ(warnings, 2);
    StepSeconds(30);
    // This silent refusal at 30 s must not restart the minute. If it did, only 31 s would have
    // passed at the last call and the third warning would not come.
    EXPECT_FALSE(discovery->OnAnnouncement("10.0.0.7", bad[1]));
    EXPECT_EQ(warnings, 2);
    StepSeconds(31);
    EXPECT_FALSE(discovery->OnAnnouncement("10.0.0.7", bad[1]));  // a minute on
    EXPECT_EQ(warnings, 3);
    EXPECT_TRUE(discovery->connectionList.empty());
    // The listener refers to the local counter and must not outlive it.
    engine::Log::RemoveListener(token);
}

namespace {
// A bare ENet client for the loopback tests.
struct RawClient {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::vector<std::string> got;
    bool connected = false, disconnected = false;
    // Makes a host with one peer and two channels and starts connecting. The handshake completes
    // only while both ends are serviced, so connected stays false until Service has seen the
    // event.
    explicit RawClient(int port) {
        host = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress at{};
        enet_address_set_host_ip(&at, "127.0.0.1");
        at.port = enet_uint16(port);
        peer = enet_host_connect(host, &at, 2, 0);
    }
    // Destroying the host does not tell the other end; a test that wants its departure noticed
    // must disconnect the peer and keep pumping.
    ~RawClient() { enet_host_destroy(host); }
    void Service() {
        ENetEvent ev;
        // Waits up to 1 ms for an event and goes on until none is left.
        while (enet_host_service(host, &ev, 1) > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                // The payload has no terminating zero, so its length is passed. The receiver owns
                // the packet and has to destroy it after copying.
                got.emplace_back(reinterpret_cast<char*>(ev.packet->data), ev.packet->dataLength);
                enet_packet_destroy(ev.packet);
            }
        }
    }
    void Send(const std::string& text) {
        enet_peer_send(peer, 0, enet_packet_create(text.data(), text.size(), ENET_PACKET_FLAG_RELIABLE));
        // Sends the queued packet now instead of at the next Service.
        enet_host_flush(host);
    }
};
}  // namespace

TEST_F(SessionTest, HostTakesOneClientOverLoopbackAndHearsItLeave) {
    mc->InitLocalMultiplayer();
    mc->CreateQuickGame(Data::MultiplayerMode::LOCAL_WIFI, true);
    LocalServerObjectCtrl* server = mc->localHelper->_serverObject.Get();
    ASSERT_NE(server, nullptr);
    // Port 0 lets the system pick a free one, which the clients then read from port().
    ASSERT_TRUE(server->CreateServer("127.0.0.1", 0));
    RawClient client(server->port()), stranger(server->port());
    // Runs up to 400 rounds and stops early once the condition holds. The condition is evaluated
    // again at the end, so running out of rounds returns false instead of hanging.
    auto pumpUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            Step();
            client.Service();
            stranger.Service();
        }
        return done();
    };
    // Both connections succeed at the ENet level. A device becomes the opponent only through its
    // clientConnected message, which the next lines send for one of them.
    ASSERT_TRUE(pumpUntil([&] { return client.connected && stranger.connected; }));
    const Json hello = {{"name", "ada"}};
    client.Send(Multiplayer::EnvelopeText("clientConnected", &hello));
    ASSERT_TRUE(pumpUntil([&] { return mc->opponentConnected && !client.got.empty(); }));
    EXPECT_EQ(Json::parse(client.got[0])["actionName"], "serverConnected");
    EXPECT_EQ(mc->opponent.id, "2");
    EXPECT_EQ(mc->opponent.nickname, "ada");
    // A third device is turned away; what it sends is not heard.
    stranger.Send(Multiplayer::EnvelopeText("clientConnected", nullptr));
    ASSERT_TRUE(pumpUntil([&] { return stranger.disconnected; }));
    // RawClient does not answer probes by itself, so the count must stay the same while the
    // roundTrip goes out.
    const int heard = mc->messagesReceived;
    mc->EmitEvent("roundTrip", nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return client.got.size() >= 2; }));
    EXPECT_EQ(Json::parse(client.got[1])["actionName"], "roundTrip");
    EXPECT_EQ(mc->messagesReceived, heard);
    // This only queues the request; the pump below carries it to the server.
    enet_peer_disconnect(client.peer, 0);
    ASSERT_TRUE(pumpUntil([&] { return !mc->opponentConnected; }));
    mc->DestroyQuickGame();
}

TEST_F(SessionTest, BotPlaysItsBattleAndEndsAtUnload) {
    InitDirector();
    engine::Random::Sim().Seed(11);
    mc->InitNPCMultiplayer();
    mc->CreateQuickGame(Data::MultiplayerMode::NPC, false);
    EXPECT_EQ(mc->player.id, "1");
    EXPECT_EQ(mc->opponent.id, "2");
    EXPECT_TRUE(sent.empty());
    StepSeconds(5);
    ASSERT_EQ(director->currentMission, 101);
    MC_NPCHelperCtrl& bot = *mc->npcHelper;
    // Decide returns -1 when the bot is not playing, so the checks below would mean nothing
    // without this.
    ASSERT_TRUE(bot.playing());
    EXPECT_GE(bot._difficultyLevel, 0);
    EXPECT_LE(bot._difficultyLevel, 9);
    // Decisions at a fixed seed: the trench opening cycles down from the count.
    const int count = director->stage()->FlatTrenchCount();
    bot._lastOpenedTrenchIndex = 0;
    // Decide may choose something other than a trench, so it is repeated until the index moves.
    // From 0 the next index is the trench count, from where it runs downwards.
    for (int i = 0; i < 40 && bot._lastOpenedTrenchIndex == 0; ++i) bot.Decide();
    EXPECT_EQ(bot._lastOpenedTrenchIndex, count);
    // Below level 4 no aircraft, below 6 no gas, at once.
    bot._difficultyLevel = 3;
    for (int i = 0; i < 200; ++i) {
        const int chosen = bot.Decide();
        EXPECT_NE(chosen, MC_NPCHelperCtrl::kFighterJet);
        EXPECT_NE(chosen, MC_NPCHelperCtrl::kGas);
    }
    EXPECT_TRUE(sent.empty());
    director->UnloadMission();
    // Gives the bot time to notice that its battle is gone.
    StepSeconds(1);
    EXPECT_FALSE(bot.playing());
    EXPECT_EQ(bot.Decide(), -1);
    mc->DestroyQuickGame();
}

TEST_F(SessionTest, AircraftTargetDrawsOverEveryRifleman) {
    InitDirector();
    director->LoadCampaign(1);
    director->OnMissionLoaded();
    mc->InitNPCMultiplayer();
    Unit(false, 1)->SetPosition({1, 0, 0});
    Unit(false, 2)->SetPosition({4, 0, 0});
    engine::Random::Sim().Seed(5);
    bool sawFirst = false, sawLast = false;
    // Both units must turn up within 64 draws; a range one short would never give the last one.
    // The fixed seed keeps the outcome the same on each run.
    for (int i = 0; i < 64; ++i) {
        const float x = mc->npcHelper->GetBestPositionForAircraft().x;
        sawFirst |= x == 1.f;
        sawLast |= x == 4.f;
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawLast);
}

TEST_F(SessionTest, ClientWaitsForTheHostsAnswerAndHearsItGo) {
    // This test opens an ENet host of its own before the controller joins, so the library has to
    // be initialised first.
    ASSERT_TRUE(Multiplayer::EnsureEnet());
    ENetAddress at{};
    enet_address_set_host_ip(&at, "127.0.0.1");
    at.port = 0;
    ENetHost* host = enet_host_create(&at, 2, 2, 0, 0);
    ASSERT_NE(host, nullptr);
    std::string error;
    ASSERT_TRUE(mc->JoinLocalGame("127.0.0.1", host->address.port, "bob", error)) << error;
    // Set by the connect event. The send helper uses it unchecked, so it may be called only after
    // the wait for the first message has succeeded.
    ENetPeer* peer = nullptr;
    std::vector<std::string> got;
    auto pumpUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            Step();
            ENetEvent ev;
            while (enet_host_service(host, &ev, 1) > 0) {
                if (ev.type == ENET_EVENT_TYPE_CONNECT) peer = ev.peer;
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    got.emplace_back(reinterpret_cast<char*>(ev.packet->data), ev.packet->dataLength);
                    enet_packet_destroy(ev.packet);
                }
            }
        }
        return done();
    };
    auto send = [&](const std::string& name, const Json& data) {
        const std::string text = Multiplayer::EnvelopeText(name, &data);
        enet_peer_send(peer, 0, enet_packet_create(text.data(), text.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    };
    ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(Json::parse(got[0])["actionName"], "clientConnected");
    // Before the host's answer nothing counts, a start least of all.
    send("startGame", Json{{"userId", "1"}});
    // A condition that is never true runs the full 400 rounds, giving the early start time to
    // arrive and be ignored.
    pumpUntil([&] { return false; });
    EXPECT_FALSE(mc->opponentConnected);
    EXPECT_FALSE(mc->gameStarted);
    send("serverConnected", Json{{"name", "bob"}});
    ASSERT_TRUE(pumpUntil([&] { return mc->opponentConnected; }));
    EXPECT_EQ(mc->player.id, "2");
    EXPECT_EQ(mc->opponent.nickname, "bob");
    std::string shown;
    BattleHooks::Get().showMessageWindow = [&](const std::string& text, float) { shown = text; };
    // The goodbye message alone ends the session on the client; the ENet connection is still open
    // at this point.
    send("serverDisconnected", Json{{"userId", "1"}});
    ASSERT_TRUE(pumpUntil([&] { return !mc->opponentConnected; }));
    EXPECT_EQ(shown, "Host disconnected!");
    mc->DestroyQuickGame();
    Step();
    // Closed last, so that the client can leave while its peer still exists.
    enet_host_destroy(host);
}

TEST_F(SessionTest, BotAnswersGasWithMasksOnlyAboveLevelTwo) {
    InitDirector();
    engine::Random::Sim().Seed(3);
    mc->InitNPCMultiplayer();
    mc->CreateQuickGame(Data::MultiplayerMode::NPC, false);
    StepSeconds(5);
    MC_NPCHelperCtrl& bot = *mc->npcHelper;
    ASSERT_TRUE(bot.playing());
    // Turns every choice of the bot into the mask. With ample money set as well, the difficulty
    // level is what decides between -1 and kMask.
    bot.isMaskNeeded = true;
    bot._moneyResource = 10000;
    bot._difficultyLevel = 2;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(bot.Decide(), -1);  // every choice is the mask, refused
    bot._difficultyLevel = 5;
    EXPECT_EQ(bot.Decide(), MC_NPCHelperCtrl::kMask);
    EXPECT_TRUE(bot._isMaskActivated);
    EXPECT_EQ(bot._moneyResource, 10000);  // masks cost the bot nothing
    // With the mask already on, the need for one no longer forces the choice.
    EXPECT_NE(bot.Decide(), MC_NPCHelperCtrl::kMask);
    mc->DestroyQuickGame();
}
