// The main menu, settings and profile windows, in the look of the other windows.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/common/StartupHooks.h"
#include "game/screens/menu/MenuWindows.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/screens/tutorials/TutorialTooltipCtrl.h"
#include "game/sound/SoundController.h"
#include "game/ui/widgets/ResourcePanelCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

// First step of the four window builders. The language button skips it and gives its own rect a
// fixed size, since it is stacked in a list instead of laid over the screen.
RectTransform* Root(GameObject& root) { return root.AddComponent<RectTransform>()->Stretch(); }

// One 260 x 64 button of the menu's two columns, placed from the centre of the parent. The columns
// step down by 76 (120, 44, -32 and so on), which leaves 12 between neighbours. The button is
// returned so the caller can keep its object when the controller has to show or hide it later.
Button* MenuButton(ClosableWindowCtrl* w, GameObject* parent, const char* name, const char* caption, Vector2 pos,
                   std::function<void()> handler, S::ButtonKind kind = S::ButtonKind::Normal) {
    Button* b = S::MakeButton(parent, name, caption, {260, 64}, pos, kind, {0.5f, 0.5f});
    w->BindButton(b, std::move(handler));
    return b;
}

// An on/off pair in one group; the on toggle's change calls `changed`.
void TogglePair(GameObject* parent, const char* caption, float y, Ref<Toggle>& onRef, Ref<Toggle>& offRef,
                const std::function<void()>& changed) {
    // The row is centred in the panel and only its height differs between pairs.
    RectTransform* row =
        S::Node(std::string(caption) + "Row", parent)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {420, 60});
    // The caption stops 220 short of the right edge, so in the 420 wide row it gets 200. The two
    // toggles take the last 210, which leaves a gap of 10.
    S::Label(S::Node("Label", row->gameObject())->Stretch(0, 0, 220, 0), caption, 24, S::kKhaki,
             TextAnchor::MiddleLeft);
    auto* group = row->gameObject()->AddComponent<ToggleGroup>();
    const char* names[2] = {"OnToggle", "OffToggle"};
    const char* texts[2] = {"ON", "OFF"};
    for (int i = 0; i < 2; ++i) {
        // Both toggles hang from the row's right edge: ON (i = 0) sits at -110 and OFF (i = 1) at
        // 0. Each is 100 wide, so 10 is left between them.
        RectTransform* t = S::Node(names[i], row->gameObject())
                               ->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-110.f * (1 - i), 0}, {100, 52});
        S::Panel(t, S::kSlate, 10, 0.2f, 2, S::kKhakiDim, 0, true);
        RectTransform* mark = S::Node("Checkmark", t->gameObject())->Stretch(4, 4, 4, 4);
        Graphic* g = S::Panel(mark, S::kOlive, 8, 0.2f, 0, S::kBrass, 0);
        S::Label(S::Node("Text", t->gameObject())->Stretch(), texts[i], 22, S::kKhaki, TextAnchor::MiddleCenter, true);
        // The toggle is handed the inset olive mark as its graphic, not the slate box around it.
        auto* toggle = t->gameObject()->AddComponent<Toggle>();
        toggle->graphic = Ref<Graphic>(g);
        toggle->SetGroup(group);
        (i == 0 ? onRef : offRef) = Ref<Toggle>(toggle);
    }
    // Listening to one toggle is enough: the shared group ties the pair together, and a second
    // listener would run the handler twice for one tap. The handlers read the state from the ON
    // toggle. `changed` is captured by copy because the parameter refers to a function object that
    // is gone once the builder returns.
    onRef->onValueChanged.Add([changed](bool) { changed(); });
}

// Builds the profile box, the two button columns, the bottom row and the in-menu settings panel,
// and hands the controller references to the parts it shows, hides or rewrites later. The handlers
// hold the plain controller pointer; controller and buttons belong to the same root.
void BuildMainMenuWindow(GameObject& root) {
    Root(root);
    // The controller is added before any child because the buttons are bound through it.
    auto* w = root.AddComponent<MainMenuWindowCtrl>();
    // Profile: nickname and rank, top left; a tap opens the profile.
    RectTransform* profile = S::Node("ProfilePanel", &root)->Set({0, 1}, {0, 1}, {0, 1}, {24, -96}, {330, 96});
    S::Panel(profile, S::kSlateDark, 14, 0.3f, 2, S::kBrass, 4, true);
    w->NicknameText = Ref<Text>(S::Label(S::Node("NicknameText", profile->gameObject())->Stretch(16, 46, 16, 8), "", 26,
                                         S::kBrassLight, TextAnchor::MiddleLeft, true));
    w->RankLabel = Ref<Text>(S::Label(S::Node("RankLabel", profile->gameObject())->Stretch(16, 8, 200, 50), "RANK", 20,
                                      S::kKhakiDim, TextAnchor::MiddleLeft));
    w->RankText = Ref<Text>(S::Label(S::Node("RankText", profile->gameObject())->Stretch(100, 8, 16, 50), "0", 22,
                                     S::kKhaki, TextAnchor::MiddleLeft, true));
    auto* profileButton = profile->gameObject()->AddComponent<Button>();
    w->BindButton(profileButton, [w] { w->OnClickProfilePanel(); });
    w->ProfilePanel = Ref<GameObject>(profile->gameObject());

    // Menu: the main column on the left, the shop and rewards on the right,
    // the social and promotion buttons in two small rows at the bottom.
    RectTransform* menu = S::Node("MenuPanel", &root)->Stretch();
    GameObject* m = menu->gameObject();
    // MISSIONS runs the campaign handler, which opens the map from the loading window's callback.
    // OnClickMissionsButton opens the same map directly.
    MenuButton(
        w, m, "MissionsButton", "MISSIONS", {-420, 120}, [w] { w->OnClickCampaignButton(); }, S::ButtonKind::Primary);
    MenuButton(w, m, "LocationsButton", "LOCATIONS", {-420, 44}, [w] { w->OnClickLocationsButton(); });
    MenuButton(w, m, "CustomBattleButton", "CUSTOM BATTLE", {-420, -32}, [w] { w->OnClickCustomBattleButton(); });
    MenuButton(w, m, "MultiplayerButton", "MULTIPLAYER", {-420, -108}, [w] { w->OnClickMultiplayerButton(); });
    MenuButton(w, m, "TruckButton", "TRUCK", {-420, -184}, [w] { w->OnClickTruckButton(); });
    // Kept by the controller because SetOptions shows it only after enough wins in the first
    // location.
    w->UpgradeTroopsButton = Ref<GameObject>(MenuButton(w, m, "UpgradeTroopsButton", "TROOPS", {-420, -260}, [w] {
                                                 w->OnClickUpgradeTroopsButton();
                                             })->gameObject());
    MenuButton(w, m, "ShopButton", "SHOP", {440, 120}, [w] { w->OnClickShopButton(); });
    MenuButton(w, m, "DailyRewardsButton", "DAILY REWARDS", {440, 44}, [w] { w->OnClickDailyRewardsButton(); });
    MenuButton(w, m, "FuelRewardAdButton", "FREE FUEL", {440, -32}, [w] { w->OnClickFuelRewardAdButton(); });
    MenuButton(w, m, "WatchButton", "FREE COINS", {440, -108}, [w] { w->OnClickWatchButton(); });
    MenuButton(w, m, "SettingsButton", "SETTINGS", {440, -184}, [w] { w->OnClickSettingsButton(); });
    // Kept because Refresh hides it once the app is rated, and before enough wins are reached.
    w->RateButton = Ref<GameObject>(
        MenuButton(w, m, "RateButton", "RATE US", {440, -260}, [w] { w->OnClickRateButton(); })->gameObject());
    // These handlers are plain member functions without arguments, so a table of member pointers
    // replaces six separate lambdas.
    struct Small {
        const char* name;
        const char* caption;
        Vector2 pos;
        void (MainMenuWindowCtrl::*handler)();
    };
    // One row along the bottom edge, under the two columns, so the hints beside
    // the columns' last buttons (TROOPS, TRUCK) lie on open ground.
    const Small small[] = {
        {"LeaderboardButton", "LEADERBOARD", {-375, -320}, &MainMenuWindowCtrl::OnClickLeaderboardButton},
        {"OtherGamesButton", "MORE GAMES", {-225, -320}, &MainMenuWindowCtrl::OnClickOtherGamesButton},
        {"SocialMediaButton", "FOLLOW US", {-75, -320}, &MainMenuWindowCtrl::OnClickSocialMediaButton},
        {"ShareButton", "SHARE", {75, -320}, &MainMenuWindowCtrl::OnClickShareButton},
        {"PVPButton", "PVP", {225, -320}, &MainMenuWindowCtrl::OnClickPVPWindow},
        {"DiscordButton", "CHAT", {375, -320}, &MainMenuWindowCtrl::OnClickDiscordButton}};
    // The centres are 150 apart and the buttons 140 wide, so 10 is left between them. A seventh
    // entry would need the whole row placed again to stay centred.
    for (const Small& b : small) {
        Text* caption = nullptr;
        Button* button =
            S::MakeButton(m, b.name, b.caption, {140, 44}, b.pos, S::ButtonKind::Normal, {0.5f, 0.5f}, &caption);
        // The caption comes back through the last argument of MakeButton, so the text can be made
        // smaller for these narrower buttons.
        caption->fontSize = 18;
        // The member pointer is copied out because `b` refers to a local table that no longer
        // exists when the button is tapped.
        auto handler = b.handler;
        w->BindButton(button, [w, handler] { (w->*handler)(); });
        // The name is a plain C string; wrapping it in std::string compares the text and not the
        // two pointers. The object is kept because Refresh switches this button off.
        if (std::string(b.name) == "DiscordButton") w->DiscordButton = Ref<GameObject>(button->gameObject());
    }
    w->MenuPanel = Ref<GameObject>(m);
    AttachMainMenuTooltips(root);

    // In-menu settings: sound and music toggles, sign-in, the privacy page, all
    // settings, and the developer tools of development runs.
    RectTransform* settings =
        S::Node("SettingsPanel", &root)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 40}, {500, 330});
    S::Panel(settings, S::kSlateDark, 14, 0.3f, 2, S::kBrass, 4, true);
    GameObject* sp = settings->gameObject();
    // Building the pairs cannot change a saved setting: both handlers return at once until
    // SetOptions has set isInitialized. The rows sit at 115, 50 and -15, 65 apart with a height of
    // 60.
    TogglePair(sp, "SOUND", 115, w->SoundEffectsOnToggle, w->SoundEffectsOffToggle,
               [w] { w->OnChangeSoundEffectsToggle(); });
    TogglePair(sp, "MUSIC", 50, w->MusicOnToggle, w->MusicOffToggle, [w] { w->OnChangeMusicToggle(); });
    RectTransform* signIn =
        S::Node("GPGLoginRow", sp)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -15}, {420, 60});
    S::Label(S::Node("Label", signIn->gameObject())->Stretch(0, 0, 220, 0), "GAME SERVICES", 22, S::kKhaki,
             TextAnchor::MiddleLeft);
    Text* signInLabel = nullptr;
    // The button's caption is kept because ShowSettingsPanel writes the connection status into it
    // each time the panel opens; "Connect" stands there only until then.
    w->BindButton(S::MakeButton(signIn->gameObject(), "GPGLoginButton", "Connect", {200, 52}, {-100, 0},
                                S::ButtonKind::Normal, {1, 0.5f}, &signInLabel),
                  [w] { w->OnClickGPGLoginButton(); });
    w->GPGLoginButtonLabel = Ref<Text>(signInLabel);
    w->BindButton(S::MakeButton(sp, "PrivacyPolicyButton", "PRIVACY", {200, 52}, {-110, -85}, S::ButtonKind::Normal,
                                {0.5f, 0.5f}),
                  [w] { w->OnClickPrivacyPolicyButton(); });
    // Opens the full settings window without closing the menu. UIController is looked up at the
    // tap, so nothing needs to be captured.
    w->BindButton(
        S::MakeButton(sp, "AllSettingsButton", "MORE", {200, 52}, {110, -85}, S::ButtonKind::Normal, {0.5f, 0.5f}), [] {
            if (UIController::instance) UIController::instance->ShowSettingsWindow();
        });
    // Under the panel, on a strip of its own.
    RectTransform* dev = S::Node("SettingsPanelDevTools", sp)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -8}, {500, 72});
    S::Panel(dev, S::kSlateDark, 14, 0.3f, 2, S::kRust, 4, true);
    // A std::function is used here instead of a member pointer because RESTART does not call the
    // menu controller.
    struct Dev {
        const char* name;
        const char* caption;
        float x;
        std::function<void()> action;
    };
    const Dev tools[] = {{"RestartButton", "RESTART", -155, [] { StartupHooks::Restart(false); }},
                         {"AdButton", "TEST AD", 0, [w] { w->OnClickAdButton(); }},
                         {"MediationDebuggerButton", "AD DEBUGGER", 155, [w] { w->OnClickMediationDebuggerButton(); }}};
    // Three buttons of 145 at -155, 0 and 155 leave 10 between them and fit in the 500 wide strip.
    for (const Dev& t : tools) {
        Text* caption = nullptr;
        Button* button = S::MakeButton(dev->gameObject(), t.name, t.caption, {145, 50}, {t.x, 0}, S::ButtonKind::Danger,
                                       {0.5f, 0.5f}, &caption);
        caption->fontSize = 18;
        w->BindButton(button, t.action);
    }
    w->SettingsPanelDevTools = Ref<GameObject>(dev->gameObject());
    w->SettingsPanel = Ref<GameObject>(sp);
    // The panel starts hidden, the same state ShowMenuPanel restores on every Refresh.
    sp->SetActive(false);
}

// A caption with an on/off button at its right, hung from the top of the parent; `y` counts down
// from there. It fills `bg` and `label` so the window can recolour and rewrite the button, and
// leaves the binding to the caller. Rows at -20, -94 and -168 are 74 apart and 64 high, which
// leaves 10.
Button* SwitchRow(RectTransform* parent, const char* name, const char* caption, float y, Ref<UiImage>& bg,
                  Ref<Text>& label) {
    RectTransform* row = S::Node(std::string(name) + "Row", parent->gameObject())
                             ->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, y}, {380, 64});
    S::Label(S::Node("Caption", row->gameObject())->Stretch(0, 0, 200, 0), caption, 24, S::kKhaki,
             TextAnchor::MiddleLeft);
    Text* text = nullptr;
    // The x of -90 is half the button's width, measured from the row's right edge. The "On" text
    // is only a start value, replaced when the window refreshes its buttons.
    Button* b =
        S::MakeButton(row->gameObject(), name, "On", {180, 58}, {-90, 0}, S::ButtonKind::Normal, {1, 0.5f}, &text);
    // The background is the button's own image, so changing its colour changes the button itself.
    bg = Ref<UiImage>(b->gameObject()->GetComponent<UiImage>());
    label = Ref<Text>(text);
    return b;
}

// The main page and the language page share one frame and are shown in turn, with the developer
// column beside the main page. The controller gets references to each group because it switches
// them as a whole.
void BuildSettingsWindow(GameObject& root) {
    Root(root);
    RectTransform* frame = S::Frame(&root, {820, 520}, "");
    auto* w = root.AddComponent<SettingsWindowCtrl>();
    // The right margin of 300 holds the developer column (260 wide, 20 from the edge) and leaves
    // 20 between the two.
    RectTransform* main = S::Node("MainContainer", frame->gameObject())->Stretch(20, 20, 300, 60);
    // The login and language groups are stretched over the main page, so positions inside them
    // count from the same edges as the rows of the page itself. That is how the sign-in row at
    // -168 continues the column of SOUND and MUSIC although it has another parent.
    RectTransform* login = S::Node("LoginOptions", main->gameObject())->Stretch();
    RectTransform* local = S::Node("LocalizationOptions", main->gameObject())->Stretch();
    w->BindButton(
        SwitchRow(main, "SoundEffectsButton", "SOUND", -20, w->SoundEffectsButtonBG, w->SoundEffectsButtonLabel),
        [w] { w->OnClickSoundEffectsButton(); });
    w->BindButton(SwitchRow(main, "MusicButton", "MUSIC", -94, w->MusicButtonBG, w->MusicButtonLabel),
                  [w] { w->OnClickMusicButton(); });
    w->BindButton(
        SwitchRow(login, "GPGSignInButton", "GAME SERVICES", -168, w->GPGSignInButtonBG, w->GPGSignInButtonLabel),
        [w] { w->OnClickGPGSignInButton(); });
    w->BindButton(S::MakeButton(local->gameObject(), "LanguageButton", "LANGUAGE", {380, 58}, {0, -50},
                                S::ButtonKind::Normal, {0.5f, 0.5f}),
                  [w] { w->OnClickLanguageButton(); });
    w->BindButton(S::MakeButton(main->gameObject(), "PrivacyPolicyButton", "PRIVACY POLICY", {380, 58}, {0, 76}),
                  [w] { w->OnClickPrivacyPolicyButton(); });
    w->BindButton(S::MakeButton(main->gameObject(), "FeedbackButton", "FEEDBACK", {380, 58}, {0, 10}),
                  [w] { w->OnClickFeedbackButton(); });
    w->MainContainer = Ref<GameObject>(main->gameObject());
    w->LoginOptions = Ref<GameObject>(login->gameObject());
    w->LocalizationOptions = Ref<GameObject>(local->gameObject());

    // The list is 820 - 40 - 320 = 460 wide, enough for the 420 wide language buttons.
    RectTransform* languages = S::Node("LanguageContainer", frame->gameObject())->Stretch(20, 20, 20, 60);
    RectTransform* list = S::Node("LanguageDataListComponent", languages->gameObject())->Stretch(160, 10, 160, 10);
    // The buttons are made by OnClickLanguageButton each time the page opens. The layout group
    // places them by their preferred height, so with the spacing each one takes 56 + 10 = 66.
    auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    w->LanguageContainer = Ref<GameObject>(languages->gameObject());
    w->LanguageDataListComponent = Ref<GameObject>(list->gameObject());
    // Hidden from the start because it lies over the same area of the frame as the main page.
    languages->gameObject()->SetActive(false);

    // The anchors span the frame's full height, so the size's -100 is taken off it: 520 - 100 =
    // 420. The y of -20 moves the column down, which leaves 70 above it and 30 below.
    RectTransform* dev =
        S::Node("RightContainer", frame->gameObject())->Set({1, 0}, {1, 1}, {1, 0.5f}, {-20, -20}, {260, -100});
    S::Panel(dev, S::kSlateDark, 10, 0.2f, 2, S::kRust, 0);
    // Names, captions and actions are matched by index. A new button needs an entry at the same
    // place in all three arrays and a higher loop count.
    const char* names[] = {"ResetButton",    "SaveButton",         "RestartButton", "SimulateButton",
                           "TimeTestButton", "UnlockBomberButton", "CloudButton"};
    const char* captions[] = {"RESET", "SAVE", "RESTART", "SIMULATE", "TIME TEST", "UNLOCK BOMBER", "CLOUD"};
    std::function<void()> actions[] = {[w] { w->OnClickResetButton(); },    [w] { w->OnClickSaveButton(); },
                                       [w] { w->OnClickRestartButton(); },  [w] { w->OnClickSimulateButton(); },
                                       [w] { w->OnClickTimeTestButton(); }, [w] { w->OnClickUnlockBomberButton(); },
                                       [w] { w->OnClickCloudButton(); }};
    // The buttons go down 56 at a time from -36, so the seventh lies at -36 - 56 * 6 = -372,
    // inside the 420 high column.
    for (int i = 0; i < 7; ++i) {
        Text* caption = nullptr;
        w->BindButton(S::MakeButton(dev->gameObject(), names[i], captions[i], {230, 48}, {0, -36.f - 56.f * i},
                                    S::ButtonKind::Danger, {0.5f, 1}, &caption),
                      actions[i]);
        caption->fontSize = 20;
    }
    // SetOptions shows this column only in the development and staging environments.
    w->RightContainer = Ref<GameObject>(dev->gameObject());
    // The ordinary colour that the refresh methods give back to a switch that is on. It is read
    // here, once the button exists, because Awake can take it only when the reference is already
    // set.
    w->buttonColor = w->SoundEffectsButtonBG ? w->SoundEffectsButtonBG->color : Color::White();
    // The cross shares the back handler, so on the language page it returns to the main page first
    // and closes the window only from there.
    w->BindButton(S::CloseButton(frame), [w] { w->OnClickBackButton(); });
}

// One entry of the language list. OnClickLanguageButton makes it by its template name, and SetData
// then fills in the word, the font and the tick.
void BuildLanguageItemButton(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {420, 56};
    auto* le = root.AddComponent<LayoutElement>();
    // The column's layout group reads the height from here; it matches the 56 of the rect.
    le->preferredHeight = 56;
    S::Panel(rt, S::kOlive, 10, 0.2f, 2, S::kBrass, 0, true);
    auto* ctrl = root.AddComponent<LanguageItemButtonCtrl>();
    ctrl->Text = Ref<Text>(
        S::Label(S::Node("Text", &root)->Stretch(), "ENGLISH", 24, S::kKhaki, TextAnchor::MiddleCenter, true));
    RectTransform* tick = S::Node("Selected", &root)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {36, 36});
    S::Panel(tick, S::kBrass, 18, 0.3f, 2, S::kBrassLight);
    S::Label(S::Node("Mark", tick->gameObject())->Stretch(), "\xE2\x9C\x93", 24, S::kSlateDark,
             TextAnchor::MiddleCenter, true);
    // Off until SetData finds that this entry is the chosen language.
    tick->gameObject()->SetActive(false);
    ctrl->Selected = Ref<GameObject>(tick->gameObject());
    // The click is added directly because this object is a list entry and has no window controller
    // to bind through. The controller and the button share the root.
    root.AddComponent<Button>()->onClick.Add([ctrl] { ctrl->OnClickThis(); });
}

// The rank and the nickname are left as start values here; SetOptions fills both from the player
// store.
void BuildProfileWindow(GameObject& root) {
    Root(root);
    RectTransform* frame = S::Frame(&root, {700, 400}, "");
    auto* w = root.AddComponent<ProfileWindowCtrl>();
    S::Label(S::Node("RankLabel", frame->gameObject())->Stretch(40, 270, 360, 60), "RANK", 24, S::kKhakiDim,
             TextAnchor::MiddleLeft);
    w->RankText = Ref<Text>(S::Label(S::Node("RankText", frame->gameObject())->Stretch(160, 270, 40, 60), "0", 28,
                                     S::kBrassLight, TextAnchor::MiddleLeft, true));
    S::Label(S::Node("NicknameLabel", frame->gameObject())->Stretch(40, 200, 360, 130), "NICKNAME", 24, S::kKhakiDim,
             TextAnchor::MiddleLeft);
    RectTransform* box = S::Node("NicknameInputField", frame->gameObject())
                             ->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {600, 64});
    S::Panel(box, S::kSlate, 10, 0.1f, 2, S::kKhakiDim, 0, true);
    // The typed text and the hint have the same margins and size, so the first letter appears
    // exactly where the hint stood.
    Text* typed =
        S::Label(S::Node("Text", box->gameObject())->Stretch(14, 6, 14, 6), "", 26, S::kKhaki, TextAnchor::MiddleLeft);
    Text* hint = S::Label(S::Node("Placeholder", box->gameObject())->Stretch(14, 6, 14, 6), "Your nickname", 26,
                          S::kKhakiDim, TextAnchor::MiddleLeft);
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = Ref<Text>(typed);
    field->placeholder = Ref<Graphic>(hint);
    field->characterLimit = 64;  // room to type; the OK check holds the real limit
    w->NicknameInputField = Ref<InputField>(field);
    // Only this button leads to the nickname check and the store.
    w->BindButton(S::MakeButton(frame->gameObject(), "OKButton", "OK", {220, 70}, {0, 36}, S::ButtonKind::Primary),
                  [w] { w->OnClickOKButton(); });
    w->BindButton(S::CloseButton(frame), [w] { w->OnClickBackButton(); });
}

// A status text above four test buttons. The text is left empty here and is written by the
// controller, which renews it about twice a second.
void BuildMediationDebuggerWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {760, 520}, "AD MEDIATION");
    auto* w = root.AddComponent<MediationDebuggerWindowCtrl>();
    // The bottom margin of 160 keeps the text clear of the two button rows, which are placed from
    // the frame's bottom edge at 96 and 32.
    w->StatusText = Ref<Text>(S::Label(S::Node("StatusText", frame->gameObject())->Stretch(40, 160, 40, 90), "", 22,
                                       S::kKhaki, TextAnchor::UpperLeft));
    struct Action {
        const char* name;
        const char* caption;
        Vector2 pos;
        void (MediationDebuggerWindowCtrl::*handler)();
    };
    const Action actions[] = {
        {"LoadInterstitialButton",
         "LOAD INTERSTITIAL",
         {-170, 96},
         &MediationDebuggerWindowCtrl::OnClickLoadInterstitialButton},
        {"LoadRewardedButton", "LOAD REWARDED", {170, 96}, &MediationDebuggerWindowCtrl::OnClickLoadRewardedButton},
        {"ShowInterstitialButton",
         "SHOW INTERSTITIAL",
         {-170, 32},
         &MediationDebuggerWindowCtrl::OnClickShowInterstitialButton},
        {"ShowRewardedButton", "SHOW REWARDED", {170, 32}, &MediationDebuggerWindowCtrl::OnClickShowRewardedButton}};
    // The columns are 340 apart and the buttons 320 wide, which leaves 20 between them.
    for (const Action& a : actions) {
        Text* caption = nullptr;
        Button* b = S::MakeButton(frame->gameObject(), a.name, a.caption, {320, 52}, a.pos, S::ButtonKind::Normal,
                                  {0.5f, 0}, &caption);
        caption->fontSize = 20;
        // Copied for the same reason as in the main menu: the table is local and the lambda
        // outlives it.
        auto handler = a.handler;
        w->BindButton(b, [w, handler] { (w->*handler)(); });
    }
    w->BindButton(S::CloseButton(frame), [w] { w->Close(); });
}

}  // namespace

// Must run before a window is first asked for by name; the strings are the keys that Instantiate
// looks up, such as "LanguageItemButton" in the settings window. The hooks set here capture
// nothing and look up the live windows when called, so they can be set while no window exists and
// stay valid after one is destroyed.
void RegisterMenuTemplates() {
    Templates::Register("MainMenuWindow", BuildMainMenuWindow);
    Templates::Register("SettingsWindow", BuildSettingsWindow);
    Templates::Register("LanguageItemButton", BuildLanguageItemButton);
    Templates::Register("ProfileWindow", BuildProfileWindow);
    Templates::Register("MediationDebuggerWindow", BuildMediationDebuggerWindow);
    // A tap on a shared coin, cash or fuel counter (with enough wins) refreshes
    // the open shop, else does what the menu's shop button does.
    ResourcePanelCtrl::openShop = [] {
        // A shop that exists but is hidden counts as closed, so it is shown again instead of being
        // refreshed unseen.
        if (ShopWindowCtrl* shop = ShopWindowCtrl::instance; shop && shop->IsActive()) shop->Refresh();
        else if (UIController::instance) UIController::instance->ShowShopWindow(286, nullptr, -1);
    };
    // The player store and the social windows refresh the menu while it shows.
    BattleHooks::Get().refreshMainMenu = [] {
        // A hidden menu is left alone, since SetOptions refreshes it the next time it opens.
        if (MainMenuWindowCtrl* menu = MainMenuWindowCtrl::instance; menu && menu->IsActive()) menu->Refresh();
    };
    // The director opens the menu (which starts the battle behind it) for a returning player.
    // Without the window, the battle starts on its own as before.
    BattleHooks::Get().showMainMenuWindow = [] {
        // A result that counts as true means the menu is up, and its SetOptions has already dealt
        // with the battle and the music. Going on would do both a second time.
        if (UIController::instance && UIController::instance->ShowMainMenuWindow()) return;
        // Fallback without the menu: the same battle and music that SetOptions would have started.
        if (SceneController* sc = SceneController::instance) sc->LoadLiveMenuCampaign();
        if (SoundController::instance) SoundController::instance->PlayBGMIfNotExists();
    };
}
