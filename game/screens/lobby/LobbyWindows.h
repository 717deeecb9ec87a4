#pragma once
// The windows through which a player enters a multiplayer game: the
// multiplayer window (the bot game in development), the local game lobby
// (host a game, or pick a found host and join it) and the login window of the
// development tools.
#include <string>
#include <vector>

#include "game/multiplayer/ServerDiscovery.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine
class UserComponentCtrl;

class MultiplayerWindowCtrl : public ClosableWindowCtrl {
public:
    static MultiplayerWindowCtrl* instance;
    engine::Ref<engine::GameObject> NPCButton;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickNPCButton();
    void OnClickHomeButton() override;
    void OnClickBackButton() override;
};

class LocalGameWindowCtrl : public ClosableWindowCtrl {
public:
    static LocalGameWindowCtrl* instance;

    engine::Ref<engine::GameObject> LookingClientsContainer, JoinLobbyContainer;
    engine::Ref<engine::Text> PlayerNameText, FoundedPlayersCountText;
    engine::Ref<engine::GameObject> JoinLobbyActionButton;
    engine::Ref<engine::Text> JoinLobbyActionButtonText;
    engine::Ref<UserComponentCtrl> UserComponent, OpponentComponent;
    engine::Ref<engine::GameObject> JoinedUserComponent, JoinedUsersContainer;

    engine::Ref<ServerDiscovery> serverDiscovery;
    int _selectedConnectionIndex = 0;
    // The hosts shown: only entries the host list accepted.
    std::vector<ServerDiscovery::Entry> connectionInfos;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Close() override;

    void OnClickHostButton();
    void OnClickJoinButton();
    void OnClickLeftButton();
    void OnClickRightButton();
    void OnClickJoinLobbyActionButton();
    void OnClickHomeButton() override;
    void OnClickBackButton() override;

    void Refresh();
    void UpdateConnectionInfos(const std::vector<ServerDiscovery::Entry>& list);
    void RefreshUI();

    bool onListPage() const;
    const ServerDiscovery::ConnectionInfo* selected() const;

private:
    void _ShowListPage();
    void _ShowGamePage();
    void _ReplaceHostList();
    // Idempotent: a list already gone is left alone.
    void _DestroyHostList();
    void _Message(const std::string& text, float seconds);
};

class LoginWindowCtrl : public ClosableWindowCtrl {
public:
    static LoginWindowCtrl* instance;
    engine::Ref<engine::InputField> UserNameInputField;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickLoginButton();
};

// Registers the lobby templates and wires the session's hooks to them.
void RegisterLobbyTemplates();
