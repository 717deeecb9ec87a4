/*
 * Drives three lobby windows, each reachable through a static instance that SetOptions fills and
 * OnDestroy empties. The local game window switches between a list page and a game page while a
 * ServerDiscovery component looks for hosts. Its results come back through a callback to
 * UpdateConnectionInfos, which filters them, keeps the selection and has RefreshUI draw the count
 * and the selected name. Hosting, joining and starting go through the MultiplayerController; when
 * hosting or joining fails, the quick game is dropped and the list page returns.
 */
#include "game/screens/lobby/LobbyWindows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/data/BuildConfig.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/screens/lobby/UserComponentCtrl.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

MultiplayerWindowCtrl* MultiplayerWindowCtrl::instance = nullptr;
LocalGameWindowCtrl* LocalGameWindowCtrl::instance = nullptr;
LoginWindowCtrl* LoginWindowCtrl::instance = nullptr;

namespace {
MultiplayerController* Session() { return MultiplayerController::instance; }
void OpenMainMenu() {
    if (UIController::instance) UIController::instance->ShowMainMenuWindow();
}
}  // namespace

// ---- the multiplayer window ----

void MultiplayerWindowCtrl::OnDestroy() {
    // A newer window may already have put itself here in its SetOptions, so an older one being
    // destroyed must not clear the pointer.
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void MultiplayerWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
    // Outside development the button is hidden, and OnClickNPCButton tests the environment again,
    // so the bot game does not depend on the button's visibility alone.
    if (NPCButton) NPCButton->SetActive(BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT);
}

void MultiplayerWindowCtrl::OnClickNPCButton() {
    MultiplayerController* mc = Session();
    if (!mc || BuildConfig::env != Data::ENVIRONMENT::DEVELOPMENT) return;
    // The bot starts the battle a few seconds later; the start closes this window.
    mc->InitNPCMultiplayer();
    mc->CreateQuickGame(Data::MultiplayerMode::NPC, true);
}

void MultiplayerWindowCtrl::OnClickHomeButton() {
    // Without this test a second click while the window closes would open the main menu again.
    if (isClosing) return;
    Close();
    OpenMainMenu();
}

void MultiplayerWindowCtrl::OnClickBackButton() { OnClickHomeButton(); }

// ---- the local game lobby ----

void LocalGameWindowCtrl::OnDestroy() {
    // Covers a window destroyed without Close. After a Close the call finds serverDiscovery
    // already empty and does nothing more.
    _DestroyHostList();
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void LocalGameWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
    if (MultiplayerController* mc = Session()) mc->InitLocalMultiplayer();
    if (LookingClientsContainer) LookingClientsContainer->SetActive(false);
    if (JoinLobbyContainer) JoinLobbyContainer->SetActive(false);
    _selectedConnectionIndex = 0;
    // A null user puts both cards into their searching state, so nobody from an earlier game stays
    // on them.
    if (UserComponent) UserComponent->SetUser(nullptr);
    if (OpponentComponent) OpponentComponent->SetUser(nullptr);
    _ReplaceHostList();
    _ShowListPage();
    RefreshUI();
}

void LocalGameWindowCtrl::Close() {
    _DestroyHostList();
    ClosableWindowCtrl::Close();
}

bool LocalGameWindowCtrl::onListPage() const {
    return LookingClientsContainer && LookingClientsContainer->activeSelf();
}

const ServerDiscovery::ConnectionInfo* LocalGameWindowCtrl::selected() const {
    // The empty case must leave first: the clamp below would otherwise get an upper bound of -1,
    // under its lower bound of 0, which std::clamp does not allow.
    if (connectionInfos.empty()) return nullptr;
    // Guards against an index left over from a longer list: index 5 with three hosts gives 2. The
    // pointer returned is borrowed from connectionInfos, so use or copy it before that list
    // changes.
    const int i = std::clamp(_selectedConnectionIndex, 0, int(connectionInfos.size()) - 1);
    return connectionInfos[std::size_t(i)].get();
}

void LocalGameWindowCtrl::_ShowListPage() {
    if (JoinLobbyContainer) JoinLobbyContainer->SetActive(false);
    if (LookingClientsContainer) LookingClientsContainer->SetActive(true);
}

void LocalGameWindowCtrl::_ShowGamePage() {
    if (LookingClientsContainer) LookingClientsContainer->SetActive(false);
    if (JoinLobbyContainer) JoinLobbyContainer->SetActive(true);
}

void LocalGameWindowCtrl::_DestroyHostList() {
    connectionInfos.clear();
    // The raw pointer is taken before the Ref is emptied, as it is still needed to stop and
    // destroy the component.
    ServerDiscovery* d = serverDiscovery.Get();
    serverDiscovery = {};
    if (!d || d->IsDestroying()) return;
    // Cut the callback before stopping, so that nothing the component still reports can refill the
    // list just cleared.
    d->onConnectionInfos = nullptr;
    d->SetAsServer();  // no game port: closes its sockets and stops its cleanup now
    engine::Destroy(d);
}

void LocalGameWindowCtrl::_ReplaceHostList() {
    _DestroyHostList();
    auto* d = gameObject()->AddComponent<ServerDiscovery>();
    serverDiscovery = Ref<ServerDiscovery>(d);
    // The callback captures a Ref and tests it instead of a bare this, so a result that comes
    // after the window is gone is dropped.
    Ref<LocalGameWindowCtrl> self(this);
    d->onConnectionInfos = [self](const std::vector<ServerDiscovery::Entry>& list) {
        if (self) self->UpdateConnectionInfos(list);
    };
    // Searching starts last, when the callback is in place, so no early result is lost.
    d->SetAsClient();
}

void LocalGameWindowCtrl::OnClickHostButton() {
    MultiplayerController* mc = Session();
    if (!mc) return;
    _ReplaceHostList();
    // The page and its Start button are shown before hosting is tried, so the failure branch below
    // has to bring the list page back itself.
    _ShowGamePage();
    if (JoinLobbyActionButtonText) JoinLobbyActionButtonText->text = "Start";
    if (JoinLobbyActionButton) JoinLobbyActionButton->SetActive(true);
    std::string error;
    // Hosting marks the session as hosted, fills the player card and announces the game.
    if (!mc->HostLocalGame(MultiplayerController::Network().gamePort, error)) {
        Log::Warning("Local game not hosted: " + error);
        mc->DestroyQuickGame();
        _ShowListPage();
        // The search starts again with an empty list, and RefreshUI then shows zero found players.
        _ReplaceHostList();
        RefreshUI();
        _Message(error, 3);
    }
}

void LocalGameWindowCtrl::OnClickJoinButton() {
    MultiplayerController* mc = Session();
    const ServerDiscovery::ConnectionInfo* host = selected();
    if (!mc || !host) return;
    const ServerDiscovery::ConnectionInfo entry = *host;  // the list goes with the page
    _ShowGamePage();
    if (JoinLobbyActionButton) JoinLobbyActionButton->SetActive(false);
    // The opponent counts as connected only once the host answers ("serverConnected").
    std::string error;
    if (!mc->JoinLocalGame(entry.ipAddress, entry.port, entry.name, error)) {
        Log::Warning("Local game not joined: " + error);
        mc->DestroyQuickGame();
        _ShowListPage();
        RefreshUI();
        _Message(error, 3);
    }
}

void LocalGameWindowCtrl::OnClickLeftButton() {
    if (connectionInfos.empty()) return;
    const int n = int(connectionInfos.size());
    // Adding n keeps the left operand from going negative, since -1 % 3 is -1 in C++. With three
    // hosts, index 0 steps to (0 - 1 + 3) % 3 = 2.
    _selectedConnectionIndex = (_selectedConnectionIndex - 1 + n) % n;
    RefreshUI();
}

void LocalGameWindowCtrl::OnClickRightButton() {
    if (connectionInfos.empty()) return;
    // Wraps at the end: with three hosts, index 2 goes to 3 % 3 = 0.
    _selectedConnectionIndex = (_selectedConnectionIndex + 1) % int(connectionInfos.size());
    RefreshUI();
}

void LocalGameWindowCtrl::OnClickJoinLobbyActionButton() {
    MultiplayerController* mc = Session();
    // Only the host may start the game; a guest's click ends here.
    if (!mc || !mc->isHost) return;
    std::string error;
    if (!mc->StartLocalGame(error)) _Message(error, 3);
}

void LocalGameWindowCtrl::OnClickHomeButton() {
    if (isClosing) return;
    Close();
    OpenMainMenu();
    if (MultiplayerController* mc = Session()) mc->DestroyQuickGame();
}

void LocalGameWindowCtrl::OnClickBackButton() {
    if (isClosing) return;
    // Back has two meanings. On the list page it leaves for the multiplayer window; on the game
    // page it stays here, drops the session and searches afresh.
    if (onListPage() || !JoinLobbyContainer) {
        Close();
        if (UIController::instance) UIController::instance->ShowMultiplayerWindow();
        return;
    }
    _ShowListPage();
    if (MultiplayerController* mc = Session()) mc->DestroyQuickGame();
    if (UserComponent) UserComponent->SetUser(nullptr);
    if (OpponentComponent) OpponentComponent->SetUser(nullptr);
    _ReplaceHostList();
    RefreshUI();
}

void LocalGameWindowCtrl::Refresh() {
    // Both cards are emptied first, so with no session, or with an opponent whose id is still
    // empty, they show the search instead of an old name.
    if (UserComponent) UserComponent->SetUser(nullptr);
    if (OpponentComponent) OpponentComponent->SetUser(nullptr);
    MultiplayerController* mc = Session();
    if (!mc) return;
    if (UserComponent) UserComponent->SetUser(&mc->player);
    if (OpponentComponent && !mc->opponent.id.empty()) OpponentComponent->SetUser(&mc->opponent);
}

void LocalGameWindowCtrl::UpdateConnectionInfos(const std::vector<ServerDiscovery::Entry>& list) {
    const ServerDiscovery::ConnectionInfo* before = selected();
    // The address is copied because clear() may free the entry that before points to. It is the
    // address and not the index that is kept, since a new list can have another order.
    const std::string previous = before ? before->ipAddress : std::string();
    connectionInfos.clear();
    // The host list checked each entry; anything else stays off the screen.
    for (const auto& e : list)
        if (e && !e->ipAddress.empty() && e->port >= 1 && e->port <= 65535 && ServerDiscovery::ValidName(e->name))
            connectionInfos.push_back(e);
    // The selection follows its host: one that moved from index 0 to 2 is selected at 2, and one
    // that vanished falls back to 0. If two entries share the address, the later one wins.
    _selectedConnectionIndex = 0;
    for (std::size_t i = 0; i < connectionInfos.size(); ++i)
        if (!previous.empty() && connectionInfos[i]->ipAddress == previous) _selectedConnectionIndex = int(i);
    RefreshUI();
}

void LocalGameWindowCtrl::RefreshUI() {
    if (FoundedPlayersCountText)
        FoundedPlayersCountText->text = "FOUND " + std::to_string(connectionInfos.size()) + " PLAYERS";
    if (PlayerNameText) {
        const ServerDiscovery::ConnectionInfo* host = selected();
        PlayerNameText->text = host ? host->name : std::string("(LOOKING FOR PLAYERS)");
    }
}

void LocalGameWindowCtrl::_Message(const std::string& text, float seconds) {
    if (UIController::instance) UIController::instance->ShowMessageWindow(text, seconds);
}

// ---- the login window ----

void LoginWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void LoginWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
}

void LoginWindowCtrl::OnClickLoginButton() {
    // The development tools have no account to log in to: the name is read and left.
    const std::string name = UserNameInputField ? UserNameInputField->text() : std::string();
    if (name.empty()) return;
}
