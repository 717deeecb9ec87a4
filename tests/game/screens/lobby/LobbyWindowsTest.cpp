// The multiplayer windows over a real session on loopback: hosting, joining,
// leaving the game page, the host leaving, and the found-hosts display as
// hosts come and go.
#include <functional>
#include <string>
#include <vector>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/BattleFixture.h"
#include "game/data/BuildConfig.h"
#include "game/multiplayer/LocalTransport.h"
#include "game/multiplayer/MC_LocalHelperCtrl.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/multiplayer/MultiplayerEnvelope.h"
#include "game/screens/lobby/LobbyWindows.h"
#include "game/screens/lobby/UserComponentCtrl.h"
#include "game/ui/windows/MessageWindowCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;
using Json = Multiplayer::Json;

namespace {

// A bare ENet peer standing in for the other device.
struct Peer {
    // Created in the constructor and destroyed in the destructor, so a copied Peer would destroy
    // the same host twice. Helpers take pointers for that reason.
    ENetHost* host = nullptr;
    // A client has this from the constructor on, before the handshake is done. A listener has null
    // here until a CONNECT event arrives in Service, and Send must not be called before then.
    ENetPeer* peer = nullptr;
    std::vector<std::string> got;
    bool disconnected = false;
    // Listening on loopback (a host), or connecting to `port` (a client).
    explicit Peer(int port = 0) {
        Multiplayer::EnsureEnet();
        ENetAddress at{};
        enet_address_set_host_ip(&at, "127.0.0.1");
        if (port == 0) {
            // The port in `at` is still zero here, so the system picks a free one, and port()
            // reads back the number that was really bound.
            host = enet_host_create(&at, 2, 2, 0, 0);
        } else {
            // A null address makes a host that takes no incoming connections; its one peer slot is
            // for the connection made below.
            host = enet_host_create(nullptr, 1, 2, 0, 0);
            at.port = enet_uint16(port);
            // This starts the handshake without finishing it. Later Service calls complete it, so
            // a test has to check the peer's state and not just that the pointer is set.
            peer = enet_host_connect(host, &at, 2, 0);
        }
    }
    // Destroying the host also frees its peers, so `peer` needs no release of its own.
    ~Peer() { enet_host_destroy(host); }
    int port() const { return host->address.port; }
    // Handles events until one millisecond passes without any. That short wait also gives loopback
    // traffic some real time in each round of PumpUntil.
    void Service() {
        ENetEvent ev;
        while (enet_host_service(host, &ev, 1) > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) peer = ev.peer;
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                got.emplace_back(reinterpret_cast<char*>(ev.packet->data), ev.packet->dataLength);
                // ENet hands a received packet over to the receiver, so it is freed here once its
                // bytes have been copied into `got`.
                enet_packet_destroy(ev.packet);
            }
        }
    }
    void Send(const std::string& name, const Json& data) {
        const std::string text = Multiplayer::EnvelopeText(name, &data);
        // The packet gets its own copy of the bytes, so the local `text` may go out of scope while
        // the packet is still queued.
        enet_peer_send(peer, 0, enet_packet_create(text.data(), text.size(), ENET_PACKET_FLAG_RELIABLE));
        // Without the flush the packet would stay queued until the next Service call.
        enet_host_flush(host);
    }
};

class LobbyTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        auto& net = MultiplayerController::Network();
        // Network() returns a reference to shared settings, so a copy is kept and TearDown puts it
        // back; otherwise the loopback values would carry over into later tests.
        saved = net;
        net.bindAddress = "127.0.0.1";
        // Zero lets the system choose the game port, so tests read the real one from the server
        // object instead of assuming a number.
        net.gamePort = 0;
        net.announceAddress = "127.0.0.1";
        net.announcePort = 39341;
        engine->AddSystem(std::make_unique<MultiplayerNetworkSystem>());
        GameObject* root = GameObject::Create("Windows");
        // The root stays inactive until both overlays are assigned, so the window controller is
        // not active without them.
        root->SetActive(false);
        auto* wc = root->AddComponent<WindowController>();
        wc->Overlay = Ref<GameObject>(RectTransform::Create("Overlay", root)->gameObject());
        wc->PopupOverlay = Ref<GameObject>(RectTransform::Create("PopupOverlay", root)->gameObject());
        root->SetActive(true);
        ui = GameObject::Create("UIController")->AddComponent<UIController>();
        mc = GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
        RegisterLobbyTemplates();
    }
    void TearDown() override {
        MultiplayerController::Network() = saved;
        BattleTest::TearDown();
    }
    // The null check does not stop the test, so a failed cast returns null to the caller. One
    // frame passes before the caller looks at the window.
    LocalGameWindowCtrl* OpenLobby() {
        auto* lobby = dynamic_cast<LocalGameWindowCtrl*>(ui->ShowLocalGameWindow());
        EXPECT_NE(lobby, nullptr);
        Step();
        return lobby;
    }
    // Alternates one game frame with one Service call per peer, because both ends of the
    // connection live in this thread and neither moves by itself. The condition is checked before
    // each round, so one that already holds costs no frame; after 400 rounds the last check
    // decides the result.
    bool PumpUntil(const std::function<bool()>& done, std::vector<Peer*> peers) {
        for (int i = 0; i < 400 && !done(); ++i) {
            Step();
            for (Peer* p : peers) p->Service();
        }
        return done();
    }
    // Gives an empty string when no message window or text exists, so a missing message shows up
    // as a failed comparison and not as a null access.
    static std::string Message() {
        return MessageWindowCtrl::instance && MessageWindowCtrl::instance->MessageText
                   ? MessageWindowCtrl::instance->MessageText->text
                   : std::string();
    }
    static std::string Card(const Ref<UserComponentCtrl>& card) { return card->NameText->text; }

    MultiplayerController::NetworkSettings saved;
    UIController* ui = nullptr;
    MultiplayerController* mc = nullptr;
};

TEST_F(LobbyTest, HostWaitsForAClientThenStartsOnlyWithOne) {
    LocalGameWindowCtrl* lobby = OpenLobby();
    ASSERT_TRUE(lobby->onListPage());
    lobby->OnClickHostButton();
    ASSERT_FALSE(lobby->onListPage());
    EXPECT_TRUE(mc->isHost);
    EXPECT_TRUE(lobby->JoinLobbyActionButton->activeSelf());
    EXPECT_EQ(lobby->JoinLobbyActionButtonText->text, "Start");
    EXPECT_EQ(Card(lobby->OpponentComponent), "Searching.");
    EXPECT_TRUE(lobby->serverDiscovery && lobby->serverDiscovery->announcing());

    // Hosting alone is not enough to start: with no opponent the press brings up a message and
    // leaves gameStarted false.
    lobby->OnClickJoinLobbyActionButton();
    Step();
    EXPECT_EQ(Message(), "No players connected!");
    EXPECT_FALSE(mc->gameStarted);

    LocalServerObjectCtrl* server = mc->localHelper->_serverObject.Get();
    ASSERT_NE(server, nullptr);
    Peer client(server->port());
    ASSERT_TRUE(PumpUntil([&] { return client.peer && client.peer->state == ENET_PEER_STATE_CONNECTED; }, {&client}));
    // The link is already up at this point; the name on the card comes from this message.
    client.Send("clientConnected", Json{{"name", "ada"}});
    ASSERT_TRUE(PumpUntil([&] { return mc->opponentConnected; }, {&client}));
    EXPECT_EQ(Card(lobby->OpponentComponent), "ada");
    EXPECT_EQ(lobby->OpponentComponent->ProfilepicComponentImage->color, (Color{0, 1, 0, 1}));

    // The client leaves: the card searches again.
    enet_peer_disconnect(client.peer, 0);
    ASSERT_TRUE(PumpUntil([&] { return !mc->opponentConnected; }, {&client}));
    EXPECT_EQ(Card(lobby->OpponentComponent), "Searching.");
    EXPECT_FALSE(lobby->onListPage());
    lobby->OnClickHomeButton();
    Step();
    EXPECT_EQ(LocalGameWindowCtrl::instance, nullptr);
    EXPECT_EQ(ServerDiscovery::instance, nullptr);
}

TEST_F(LobbyTest, ClientJoinsAListedHostAndGoesBackWhenItLeaves) {
    LocalGameWindowCtrl* lobby = OpenLobby();
    lobby->OnClickJoinButton();  // nobody listed: nothing happens
    EXPECT_TRUE(lobby->onListPage());
    EXPECT_EQ(mc->mode, Data::MultiplayerMode::NONE);

    // With no port argument this peer listens, so here the test plays the host and the game is the
    // client.
    Peer host;
    ASSERT_NE(host.host, nullptr);
    // The last argument is an expiry on the game clock. Thirty seconds ahead keeps the entry
    // listed while the test joins it.
    ASSERT_TRUE(lobby->serverDiscovery->AddHost("127.0.0.1", host.port(), "bob", Time::time() + 30));
    EXPECT_EQ(lobby->FoundedPlayersCountText->text, "FOUND 1 PLAYERS");
    EXPECT_EQ(lobby->PlayerNameText->text, "bob");
    lobby->OnClickJoinButton();
    EXPECT_FALSE(lobby->onListPage());
    EXPECT_FALSE(lobby->JoinLobbyActionButton->activeSelf());
    EXPECT_FALSE(mc->isHost);
    // Not connected until the host answers.
    EXPECT_FALSE(mc->opponentConnected);
    EXPECT_EQ(Card(lobby->OpponentComponent), "Searching.");
    ASSERT_TRUE(PumpUntil([&] { return !host.got.empty(); }, {&host}));
    // The client's first message has reached the host, yet the game still counts as unconnected:
    // it waits for the host's serverConnected reply, sent next.
    EXPECT_FALSE(mc->opponentConnected);
    host.Send("serverConnected", Json{{"name", "bob"}});
    ASSERT_TRUE(PumpUntil([&] { return mc->opponentConnected; }, {&host}));
    EXPECT_EQ(Card(lobby->OpponentComponent), "bob");
    lobby->OnClickJoinLobbyActionButton();  // a client never starts
    EXPECT_FALSE(mc->gameStarted);

    // The host's link stays open here, so it is this message, not a dropped connection, that sends
    // the lobby back to its list page.
    host.Send("serverDisconnected", Json{{"userId", "1"}});
    ASSERT_TRUE(PumpUntil([&] { return lobby->onListPage(); }, {&host}));
    EXPECT_EQ(Message(), "Host disconnected!");
    EXPECT_FALSE(mc->opponentConnected);
    EXPECT_TRUE(lobby->serverDiscovery && lobby->serverDiscovery->listening());
    EXPECT_EQ(lobby->FoundedPlayersCountText->text, "FOUND 0 PLAYERS");
}

TEST_F(LobbyTest, BackLeavesTheGamePageThenTheLobby) {
    LocalGameWindowCtrl* lobby = OpenLobby();
    lobby->OnClickHostButton();
    ASSERT_TRUE(mc->localHelper && mc->localHelper->_serverObject.Get());
    // The port has to be read while the game is still hosted, since Back ends the hosting and the
    // late client needs the old number.
    const int port = mc->localHelper->_serverObject->port();
    lobby->OnClickBackButton();
    EXPECT_TRUE(lobby->onListPage());
    EXPECT_EQ(Card(lobby->UserComponent), "Searching.");
    // The game is no longer hosted: a client gets no answer.
    Peer late(port);
    // The condition is always false, so this runs all 400 rounds and gives the late client every
    // chance to get through; the returned false is expected and ignored.
    PumpUntil([&] { return false; }, {&late});
    EXPECT_FALSE(mc->opponentConnected);
    EXPECT_TRUE(lobby->serverDiscovery->listening());

    lobby->OnClickBackButton();
    EXPECT_TRUE(lobby->isClosing);
    lobby->Close();  // a second close leaves the gone host list alone
    Step(30);
    EXPECT_EQ(ServerDiscovery::instance, nullptr);
    EXPECT_NE(MultiplayerWindowCtrl::instance, nullptr);
}

TEST_F(LobbyTest, FoundHostsFollowTheListAsHostsComeAndExpire) {
    LocalGameWindowCtrl* lobby = OpenLobby();
    EXPECT_EQ(lobby->FoundedPlayersCountText->text, "FOUND 0 PLAYERS");
    EXPECT_EQ(lobby->PlayerNameText->text, "(LOOKING FOR PLAYERS)");
    lobby->OnClickLeftButton();  // nothing to select
    ServerDiscovery* list = lobby->serverDiscovery.Get();
    const double now = Time::time();
    list->AddHost("127.0.0.1", 4001, "ada", now + 30);
    list->AddHost("127.0.0.2", 4002, "bob", now + 0.5);
    list->AddHost("127.0.0.3", 4003, "cyd", now + 30);
    // 70000 is above 65535, the largest port number, so the entry is refused and the count stays
    // at three.
    EXPECT_FALSE(list->AddHost("127.0.0.4", 70000, "eve", now + 30));
    // The port is in range, but the name ends in a JSON escape for a control character, and the
    // announcement is refused.
    EXPECT_FALSE(list->OnAnnouncement("127.0.0.5", R"({"game":"trenchwork","name":"bell\u0007","port":4005})"));
    ASSERT_EQ(lobby->FoundedPlayersCountText->text, "FOUND 3 PLAYERS");
    lobby->OnClickRightButton();
    ASSERT_EQ(lobby->PlayerNameText->text, "bob");
    struct Press {
        void (LocalGameWindowCtrl::*button)();
        const char* shown;
    };
    // Starting from bob, left gives ada, left again wraps round to cyd, right wraps back to ada,
    // and right gives bob. Ending on bob matters, because the next step lets the selected host
    // expire.
    for (Press p :
         {Press{&LocalGameWindowCtrl::OnClickLeftButton, "ada"}, Press{&LocalGameWindowCtrl::OnClickLeftButton, "cyd"},
          Press{&LocalGameWindowCtrl::OnClickRightButton, "ada"},
          Press{&LocalGameWindowCtrl::OnClickRightButton, "bob"}}) {
        (lobby->*p.button)();
        EXPECT_EQ(lobby->PlayerNameText->text, p.shown);
    }
    // The selected host goes silent: the selection moves to the first entry.
    StepSeconds(1.55);
    EXPECT_EQ(lobby->FoundedPlayersCountText->text, "FOUND 2 PLAYERS");
    EXPECT_EQ(lobby->PlayerNameText->text, "ada");
    // Another host goes: the selection stays on its host.
    lobby->OnClickRightButton();
    ASSERT_EQ(lobby->PlayerNameText->text, "cyd");
    // Expiry times are rewritten in place: ada runs out now and cyd gets thirty more seconds. Cyd
    // then moves from second to first in the list, which shows that the selection follows the host
    // and not the position.
    for (auto& [entry, expires] : list->connections) expires = entry->name == "ada" ? Time::time() : Time::time() + 30;
    StepSeconds(1.1);
    EXPECT_EQ(lobby->FoundedPlayersCountText->text, "FOUND 1 PLAYERS");
    EXPECT_EQ(lobby->PlayerNameText->text, "cyd");
}

TEST_F(LobbyTest, BotButtonOnlyInDevelopment) {
    const auto env = BuildConfig::env;
    for (auto [mode, shown] :
         {std::pair{Data::ENVIRONMENT::PRODUCTION, false}, std::pair{Data::ENVIRONMENT::DEVELOPMENT, true}}) {
        // Set before the window is opened, because the button is checked straight after opening,
        // with no frame in between.
        BuildConfig::env = mode;
        auto* window = dynamic_cast<MultiplayerWindowCtrl*>(ui->ShowMultiplayerWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->NPCButton->activeSelf(), shown);
        window->Close();
        // Gives the close time to finish before the next pass opens the window again.
        Step(30);
    }
    BuildConfig::env = env;
}

TEST_F(LobbyTest, PlayerCardMarksTheWinner) {
    LocalGameWindowCtrl* lobby = OpenLobby();
    UserComponentCtrl* card = lobby->UserComponent.Get();
    EXPECT_FALSE(card->WinnerElements->activeSelf());
    const Data::UserData ada("1", "ada");
    card->SetUser(&ada);
    EXPECT_EQ(card->NameText->color, Color::White());
    // The count is compared with its value just before the win, so blinks from earlier calls on
    // the card do not matter.
    const int blinks = card->blinks;
    card->SetAsWinner(true);
    EXPECT_EQ(card->blinks, blinks + 1);
    EXPECT_TRUE(card->WinnerElements->activeSelf());
    card->SetAsWinner(false);
    EXPECT_EQ(card->ProfilepicComponentImage->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // A null user means an empty seat: the card goes back to its placeholder text, now in red.
    card->SetUser(nullptr);
    EXPECT_EQ(card->NameText->text, "Searching.");
    EXPECT_EQ(card->NameText->color, (Color{1, 0, 0, 1}));
}

}  // namespace
