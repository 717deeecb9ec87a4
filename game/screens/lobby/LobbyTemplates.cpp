/*
 * Builds the multiplayer, local game and login windows and connects the session to the screens.
 * Each builder makes the controls, stores them in the window component's fields and binds the
 * buttons to its methods. The hooks run both ways: MultiplayerController asks for and closes
 * windows through its Hooks, while the result window reaches the session through its static link.
 * RegisterLobbyTemplates does all the wiring once, and the hooks look up the live instances
 * whenever they are called.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/screens/battle/ResultWindowMultiplayerCtrl.h"
#include "game/screens/lobby/LobbyWindows.h"
#include "game/screens/lobby/UserComponentCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

// Makes a window's root fill its parent, so that the dimmer and the frame are laid out over the
// whole area.
RectTransform* Root(GameObject& root) { return root.AddComponent<RectTransform>()->Stretch(); }

// Places a node by its centre, with `pos` measured from the centre of the parent: {-170, 40} lies
// 170 to the left and 40 up.
RectTransform* At(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    return S::Node(name, parent)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

// A player card: the picture, the name and the winner's mark.
UserComponentCtrl* Card(GameObject* parent, const std::string& name, Vector2 pos, const std::string& caption) {
    RectTransform* rt = At(name, parent, pos, {240, 200});
    S::Panel(rt, S::kSlate, 12, 0.2f, 2, S::kKhakiDim);
    S::Label(S::Node("Caption", rt->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {0, 28}), caption, 18,
             S::kKhakiDim, TextAnchor::MiddleCenter, true);
    UiImage* picture = S::Picture(rt->gameObject(), "ProfilepicComponentImage", "emblem", {90, 90}, {0, 10});
    // Stays empty until the window gives the card its player.
    Text* nameText = S::Label(S::Node("NameText", rt->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 18}, {-20, 40}),
                              "", 24, S::kKhaki, TextAnchor::MiddleCenter, true);
    // Its top lies 20 above the card's edge, so of its 30 in height 20 stand out over the card and
    // 10 overlap it.
    RectTransform* winner =
        S::Node("WinnerElements", rt->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 20}, {-40, 30});
    S::Panel(winner, S::kBrass, 8, 0.3f);
    S::Label(S::Node("Text", winner->gameObject())->Stretch(), "WINNER", 20, S::kSlateDark, TextAnchor::MiddleCenter,
             true);
    // The three fields are filled before Awake is called by hand below, because Awake works on the
    // picture and the winner's mark.
    auto* card = rt->gameObject()->AddComponent<UserComponentCtrl>();
    card->NameText = Ref<Text>(nameText);
    card->ProfilepicComponentImage = Ref<UiImage>(picture);
    card->WinnerElements = Ref<GameObject>(winner->gameObject());
    card->Awake();  // added after the object woke: grey picture, no winner mark
    return card;
}

void BuildMultiplayerWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {680, 400}, "");
    auto* window = root.AddComponent<MultiplayerWindowCtrl>();
    S::Label(S::Node("BodyText", frame->gameObject())->Stretch(40, 220, 40, 80), "Play against another commander.", 24,
             S::kKhaki, TextAnchor::MiddleCenter);
    Button* local = S::MakeButton(frame->gameObject(), "LocalGameButton", "LOCAL NETWORK", {360, 70}, {0, 140},
                                  S::ButtonKind::Primary);
    Button* bot = S::MakeButton(frame->gameObject(), "NPCButton", "PLAY THE BOT", {360, 70}, {0, 50});
    // The window keeps only the bot button's object; the other buttons are reached through their
    // bindings alone.
    window->NPCButton = Ref<GameObject>(bot->gameObject());
    window->BindButton(local, [window] {
        // This window closes before the lobby opens, so the two are not stacked.
        window->Close();
        if (UIController::instance) UIController::instance->ShowLocalGameWindow();
    });
    window->BindButton(bot, [window] { window->OnClickNPCButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

// Builds both faces of the lobby in one window: the search for a host and the lobby with its two
// player cards. They have the same insets and lie over each other, so the window must show one at
// a time, for which it keeps a reference to each.
void BuildLocalGameWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {840, 440}, "");
    GameObject* f = frame->gameObject();
    auto* window = root.AddComponent<LocalGameWindowCtrl>();

    RectTransform* list = S::Node("LookingClientsContainer", f)->Stretch(30, 30, 30, 86);
    GameObject* l = list->gameObject();
    // The count and the host's name are starting texts; the window gets both Text objects below to
    // replace them as hosts are found.
    Text* count = S::Label(At("FoundedPlayersCountText", l, {0, 115}, {600, 40}), "FOUND 0 PLAYERS", 26, S::kKhakiDim,
                           TextAnchor::MiddleCenter, true);
    RectTransform* plate = At("HostPlate", l, {0, 30}, {460, 90});
    S::Panel(plate, S::kSlateDark, 12, 0.15f, 2, S::kBrass);
    Text* name = S::Label(S::Node("PlayerNameText", plate->gameObject())->Stretch(16, 0, 16, 0),
                          "(LOOKING FOR PLAYERS)", 30, S::kBrassLight, TextAnchor::MiddleCenter, true);
    // The arrows stand at -310 and 310, outside the 460 wide host plate, which reaches 230 to
    // either side of the centre.
    Button* left = S::MakeButton(l, "LeftButton", "<", {80, 80}, {-310, 152});
    Button* right = S::MakeButton(l, "RightButton", ">", {80, 80}, {310, 152});
    Button* host = S::MakeButton(l, "HostButton", "HOST", {240, 70}, {-140, 20});
    Button* join = S::MakeButton(l, "JoinButton", "JOIN", {240, 70}, {140, 20}, S::ButtonKind::Primary);

    RectTransform* game = S::Node("JoinLobbyContainer", f)->Stretch(30, 30, 30, 86);
    GameObject* g = game->gameObject();
    UserComponentCtrl* user = Card(g, "UserComponent", {-170, 40}, "YOU");
    UserComponentCtrl* opponent = Card(g, "OpponentComponent", {170, 40}, "OPPONENT");
    S::Label(At("VersusText", g, {0, 40}, {60, 60}), "VS", 34, S::kBrass, TextAnchor::MiddleCenter, true);
    // MakeButton hands back the button's caption through this pointer. The window stores it below,
    // so the caption can change with the state of the lobby while the button stays the same.
    Text* startText = nullptr;
    Button* start = S::MakeButton(g, "JoinLobbyActionButton", "Start", {260, 70}, {0, 10}, S::ButtonKind::Primary,
                                  {0.5f, 0}, &startText);
    RectTransform* joined = S::Node("JoinedUsersContainer", g)->Stretch();
    // Switched off from the start; the window holds the reference it needs to show it.
    joined->gameObject()->SetActive(false);
    RectTransform* tag = S::Node("JoinedUserComponent", joined->gameObject())->Stretch();

    // From here on the window is given its parts. A new control that the window's code uses has to
    // be stored here as well, or its field stays null.
    window->LookingClientsContainer = Ref<GameObject>(l);
    window->JoinLobbyContainer = Ref<GameObject>(g);
    window->PlayerNameText = Ref<Text>(name);
    window->FoundedPlayersCountText = Ref<Text>(count);
    window->JoinLobbyActionButton = Ref<GameObject>(start->gameObject());
    window->JoinLobbyActionButtonText = Ref<Text>(startText);
    window->UserComponent = Ref<UserComponentCtrl>(user);
    window->OpponentComponent = Ref<UserComponentCtrl>(opponent);
    window->JoinedUsersContainer = Ref<GameObject>(joined->gameObject());
    window->JoinedUserComponent = Ref<GameObject>(tag->gameObject());
    // The listeners hold the plain window pointer, which suits them because the buttons sit under
    // the window's own root.
    window->BindButton(left, [window] { window->OnClickLeftButton(); });
    window->BindButton(right, [window] { window->OnClickRightButton(); });
    window->BindButton(host, [window] { window->OnClickHostButton(); });
    window->BindButton(join, [window] { window->OnClickJoinButton(); });
    window->BindButton(start, [window] { window->OnClickJoinLobbyActionButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

void BuildLoginWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {640, 360}, "LOGIN");
    RectTransform* box = At("UserNameInputField", frame->gameObject(), {0, 10}, {460, 64});
    S::Panel(box, S::kSlate, 10, 0.1f, 2, S::kKhakiDim, 0, true);
    // The typed text and the hint have the same insets, so the hint stands exactly where the
    // typing begins.
    Text* typed =
        S::Label(S::Node("Text", box->gameObject())->Stretch(14, 6, 14, 6), "", 24, S::kKhaki, TextAnchor::MiddleLeft);
    Text* hint = S::Label(S::Node("Placeholder", box->gameObject())->Stretch(14, 6, 14, 6), "User name", 24,
                          S::kKhakiDim, TextAnchor::MiddleLeft);
    // The field needs its own Text for what is typed and a second one as placeholder, so both are
    // made before it.
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = Ref<Text>(typed);
    field->placeholder = Ref<Graphic>(hint);
    // Limits the typed name to 32 characters.
    field->characterLimit = 32;
    Button* login =
        S::MakeButton(frame->gameObject(), "LoginButton", "LOGIN", {220, 66}, {0, 36}, S::ButtonKind::Primary);
    auto* window = root.AddComponent<LoginWindowCtrl>();
    window->UserNameInputField = Ref<InputField>(field);
    window->BindButton(login, [window] { window->OnClickLoginButton(); });
    // It stands alone on the screen: its X leads back to the menu.
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

// A template, so that it takes each window class's own instance pointer. Null, closing and dying
// windows are passed over, so Close is not called a second time on a window already on its way
// out.
template <typename T>
void CloseOpen(T* window) {
    if (window && !window->isClosing && !window->IsDestroying()) window->Close();
}

// Sets function hooks instead of having the session include the windows. None of the lambdas
// captures a window or the controller: they go through the static instance pointers at each call,
// so they remain valid while windows come and go.
void WireSessionHooks() {
    MultiplayerController::Hooks& hooks = MultiplayerController::GetHooks();
    hooks.lobbyOpen = [] {
        LocalGameWindowCtrl* w = LocalGameWindowCtrl::instance;
        // A lobby that is closing or hidden counts as not open, even though its instance pointer
        // is still set.
        return w && !w->isClosing && w->IsActive();
    };
    hooks.lobbyRefresh = [] {
        if (LocalGameWindowCtrl::instance) LocalGameWindowCtrl::instance->Refresh();
    };
    hooks.lobbyBack = [] {
        if (LocalGameWindowCtrl::instance) LocalGameWindowCtrl::instance->OnClickBackButton();
    };
    hooks.closeMultiplayerWindows = [] {
        // Both are tried, as either may be the one on screen; the one that is not there is passed
        // over.
        CloseOpen(LocalGameWindowCtrl::instance);
        CloseOpen(MultiplayerWindowCtrl::instance);
    };
    hooks.closeMultiplayerResultWindow = [] { CloseOpen(ResultWindowMultiplayerCtrl::instance); };

    // The result window of a session's battle reads the session as it ends.
    MultiplayerSessionLink& link = ResultWindowMultiplayerCtrl::session;
    link.prepare = [] {
        MultiplayerController* mc = MultiplayerController::instance;
        // Outside a started session this returns false and leaves the link's fields as they were,
        // so the caller must not use them then.
        if (!mc || mc->mode == Data::MultiplayerMode::NONE || !mc->gameStarted) return false;
        MultiplayerSessionLink& s = ResultWindowMultiplayerCtrl::session;
        s.localWifi = mc->mode == Data::MultiplayerMode::LOCAL_WIFI;
        // The names are copied, so the result window can still show them if the controller's
        // players change afterwards.
        s.playerName = mc->player.nickname;
        s.opponentName = mc->opponent.nickname;
        return true;
    };
    // Asked at each press and not stored by prepare, because the opponent may leave while the
    // result window is open.
    link.opponentConnected = [] {
        MultiplayerController* mc = MultiplayerController::instance;
        return mc && mc->opponentConnected;
    };
    // The rematch tells the peer and restarts through the session.
    link.emitEvent = nullptr;
    // With emitEvent empty, the try-again button skips it and comes straight here.
    // TryAgainLocalGame reports failure through its result and puts the reason in `error`, which
    // is then shown to the player.
    link.restartGame = [] {
        MultiplayerController* mc = MultiplayerController::instance;
        std::string error;
        if (mc && !mc->TryAgainLocalGame(error) && UIController::instance)
            UIController::instance->ShowMessageWindow(error, 3);
    };
    link.destroyQuickGame = [] {
        // The main menu button calls this in every mode, so a controller that does not exist is
        // simply passed over.
        if (MultiplayerController::instance) MultiplayerController::instance->DestroyQuickGame();
    };
}

}  // namespace

// Has to run before the first of these windows is opened and before a session uses its hooks.
void RegisterLobbyTemplates() {
    Templates::Register("MultiplayerWindow", BuildMultiplayerWindow);
    Templates::Register("LocalGameWindow", BuildLocalGameWindow);
    Templates::Register("LoginWindow", BuildLoginWindow);
    WireSessionHooks();
    // {"do": "lobby", "window": "multiplayer" | "local" | "login", "announcePort": N}: opens the
    // window as the main menu does; the lobby listens for hosts on the given port.
    engine::Application::RegisterScriptAction("lobby", [](const engine::Application::Json& line, std::string& error) {
        // Script lines may run before the interface is up; the action then fails with a message
        // instead of using a null pointer.
        UIController* ui = UIController::instance;
        if (!ui) {
            error = "the interface is not running yet";
            return false;
        }
        // Starts from the present port, so a line without "announcePort" writes the same value
        // back. A given port must lie in 1 to 65535: 70000 fails here and no window opens.
        std::int64_t port = MultiplayerController::Network().announcePort;
        if (line.contains("announcePort") &&
            !engine::Application::ScriptInteger(line, "announcePort", 1, 65535, port, error))
            return false;
        // Set before the window opens, so that the lobby finds the new port when it starts to
        // listen. It also stays in force for later windows.
        MultiplayerController::Network().announcePort = int(port);
        // A missing window or one that is not a string matches none of the three names and so ends
        // in the error below, instead of failing while the value is read.
        const std::string window =
            line.contains("window") && line["window"].is_string() ? line["window"].get<std::string>() : "";
        if (window == "multiplayer") ui->ShowMultiplayerWindow();
        else if (window == "local") ui->ShowLocalGameWindow();
        else if (window == "login") ui->ShowLoginWindow();
        else {
            error = "lobby needs a \"window\": multiplayer, local or login";
            return false;
        }
        return true;
    });
}
