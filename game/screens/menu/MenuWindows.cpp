/*
 * Runs the main menu, settings, language entry, profile, leaderboard row and ad debugger.
 * SetOptions or SetData fills the parts of a view from the player store and the service
 * controllers, and taps then change the store, call a service or ask UIController for another
 * window. Each window keeps a static `instance`, so a callback that arrives late can find the live
 * window or see that it is gone. The controllers are looked up and checked for null at the point
 * of use. The main menu also shares a coin counter and a back button with other windows, and so
 * keeps checking whether it is the front window.
 */
#include "game/screens/menu/MenuWindows.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/common/StartupHooks.h"
#include "game/data/BuildConfig.h"
#include "game/data/Data.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/screens/map/MissionsWindowCtrl.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/screens/social/SocialServices.h"
#include "game/services/AdController.h"
#include "game/services/GameServicesController.h"
#include "game/services/MediationController.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"
#include "game/ui/localization/LocalizationController.h"
#include "game/ui/widgets/ResourcePanelCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

namespace {
// A part that the layout does not have is skipped, so callers need no check of their own. SetText
// below works the same way.
void SetActive(engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void SetText(engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
// Wins in the first location, which decide when the TROOPS and RATE US buttons appear. Without a
// store it reads 0, so both stay hidden.
int FirstLocationWins() {
    return LocalStore::instance ? LocalStore::instance->GetWins(int(Data::LocationType::LOCATION_1)) : 0;
}
// Covers staging as well as development. The menu's own tool strip is stricter and checks for
// development alone.
bool DevTools() {
    return BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT || BuildConfig::env == Data::ENVIRONMENT::STAGING;
}
UIController* Ui() { return UIController::instance; }
// `what` is used only in the warning, where it names the page and the setting that would supply
// its address.
void OpenLink(const std::string& url, const char* what) {
    if (url.empty()) engine::Log::Warning(std::string("No address is set for ") + what);
    else SocialServices::OpenUrl(url);
}
// Does nothing for a null object or one without a RectTransform. The callers rely on this while
// the coin counter has not been found yet.
void SetPosition(engine::GameObject* obj, engine::Vector2 position) {
    auto* rt = obj ? obj->GetComponent<engine::RectTransform>() : nullptr;
    if (rt) rt->anchoredPosition = position;
}
}  // namespace

// ---- Main menu ----

MainMenuWindowCtrl* MainMenuWindowCtrl::instance = nullptr;

// The coin counter is shared with other windows, so the menu moves it to its own place while
// enabled and OnDisable puts it back.
void MainMenuWindowCtrl::OnEnable() {
    ClosableWindowCtrl::OnEnable();
    SetPosition(CoinText.Get(), coinTextMenuPosition);
}

void MainMenuWindowCtrl::OnDisable() { SetPosition(CoinText.Get(), coinTextPosition); }

// Checked every frame because another window can open or close over the menu without the menu
// being disabled. With the shop in front the counter goes to its ordinary place, and it comes back
// when the menu is the front window again. A closing menu no longer moves it.
void MainMenuWindowCtrl::Update() {
    if (!isClosing) SetPosition(CoinText.Get(), _OwnsBackButton() ? coinTextMenuPosition : coinTextPosition);
}

void MainMenuWindowCtrl::OnDestroy() {
    // A newer menu may already have taken over the pointer, so only the current one clears it.
    if (instance == this) instance = nullptr;
}

// Order matters here. `_settingUp` must be true during Refresh, as the menu is not yet on the
// window list and would otherwise not count as owner of the back button. `isInitialized` stays
// false until the toggles are set, so their handlers cannot write a setting back.
void MainMenuWindowCtrl::SetOptions(ClosableWindowOptionsPtr options) {
    instance = this;
    isInitialized = false;
    _settingUp = true;
    ClosableWindowCtrl::SetOptions(std::move(options));
    // The chrome is up now, so the shared coin counter can be found.
    if (!CoinText) CoinText = engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag("CoinText"));
    // Repeated from OnEnable, which has no effect on the counter while the reference is still
    // empty.
    SetPosition(CoinText.Get(), coinTextMenuPosition);
    // The menu stands over its battle: the shared screen background stays off.
    if (WindowController::instance && WindowController::instance->BG) WindowController::instance->BG->SetActive(false);
    if (SoundController::instance) SoundController::instance->PlayBGMIfNotExists();
    Refresh();
    LocalStore* store = LocalStore::instance;
    if (store) {  // a rank reached while the menu shows
        // The lambda captures nothing and goes through `instance`, so the store can keep it after
        // this menu is destroyed. It updates only the profile, which leaves an open settings panel
        // as it is.
        store->hooks.refreshUserProfile = [] {
            if (instance && instance->IsActive()) instance->RefreshUserProfile();
        };
        MissionsWindowCtrl::WireStoreHooks(*store);
    }
    // With no store, or with nothing saved yet, both sound and music count as on.
    const bool soundOn = !store || store->GetDataInt("is_sound_effects_on", 1) == 1;
    const bool musicOn = !store || store->GetDataInt("is_music_on", 1) == 1;
    // Both toggles of a pair are set, to opposite values, so the pair agrees with the store
    // whatever it showed before.
    if (SoundEffectsOnToggle) SoundEffectsOnToggle->SetIsOn(soundOn, false);
    if (SoundEffectsOffToggle) SoundEffectsOffToggle->SetIsOn(!soundOn, false);
    if (MusicOnToggle) MusicOnToggle->SetIsOn(musicOn, false);
    if (MusicOffToggle) MusicOffToggle->SetIsOn(!musicOn, false);
    isInitialized = true;
    _settingUp = false;
    // The battle behind the menu, unless one (a campaign, or the menu's own) runs.
    if (SceneController* sc = SceneController::instance) {
        // A war that has started and ended is not running, so a new one is loaded behind the menu.
        // One still being fought is left alone.
        const bool running = sc->warStarted && !sc->warEnded;
        if (!running) sc->LoadLiveMenuCampaign();
    }
    // The comparison is strict: with exactly kTroopsButtonWins wins the button is still hidden. It
    // is decided here and not in Refresh, so wins counted while the menu is up show at its next
    // opening.
    SetActive(UpgradeTroopsButton, FirstLocationWins() > kTroopsButtonWins);
}

// Besides drawing the values again, this returns to the plain menu, because ShowMenuPanel hides
// the settings panel. The settings and back buttons use it for that purpose.
void MainMenuWindowCtrl::Refresh() {
    ShowMenuPanel();
    if (ResourcePanelCtrl* fuel = ResourcePanelCtrl::fuelResourceInstance) fuel->Refresh();
    RefreshUserProfile();
    SetActive(DiscordButton, false);
    // Any stored value other than 0 counts as rated and keeps the button hidden, however many wins
    // there are.
    const bool rated = LocalStore::instance && LocalStore::instance->GetDataInt("rated_app", 0) != 0;
    SetActive(RateButton, !rated && FirstLocationWins() > kRateButtonWins);
}

void MainMenuWindowCtrl::RefreshUserProfile() {
    LocalStore* store = LocalStore::instance;
    SetText(NicknameText, store ? store->nickname() : "");
    SetText(RankLabel, "RANK");
    SetText(RankText, std::to_string(store ? store->currentRank() : 0));
}

void MainMenuWindowCtrl::ShowMenuPanel() {
    SetActive(ProfilePanel, true);
    SetActive(MenuPanel, true);
    SetActive(SettingsPanel, false);
    // No null check is needed on the window controller: _OwnsBackButton returns true only when it
    // exists.
    if (_OwnsBackButton()) SetActive(WindowController::instance->BackButton, false);
}

// Tells whether the shared back button is the menu's to show or hide. Without this check a refresh
// of the menu underneath would take the button away from the shop in front.
bool MainMenuWindowCtrl::_OwnsBackButton() const {
    WindowController* wc = WindowController::instance;
    if (!wc) return false;
    // While the menu opens it is not on the list yet; later, a newer window
    // with a back button (the shop over the menu) keeps it.
    if (_settingUp) return true;
    // The newest window is last on the list. The empty test must come first, since back() on an
    // empty list is undefined.
    const auto& open = wc->activedWindows();
    return !open.empty() && open.back().Get() == this;
}

// The menu panel stays active underneath. The back button is turned on so that OnClickBackButton
// can close the settings again.
void MainMenuWindowCtrl::ShowSettingsPanel() {
    SetActive(SettingsPanel, true);
    // The menu's own developer tools (restart, test ads, the mediation debugger) are for development runs.
    SetActive(SettingsPanelDevTools, BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT);
    if (_OwnsBackButton()) SetActive(WindowController::instance->BackButton, true);
    if (GPGLoginButtonLabel) {
        using S = GameServicesController::ConnectionStatus;
        // Without a game services controller the label reads as not connected. The status is taken
        // when the panel opens and does not follow later changes by itself.
        const S status =
            GameServicesController::instance ? GameServicesController::instance->connectionStatus : S::NOT_CONNECTED;
        GPGLoginButtonLabel->SetText(GameServicesController::StatusText(status));
    }
}

void MainMenuWindowCtrl::OnClickMissionsButton() {
    Close();
    if (Ui()) Ui()->ShowMissionsWindow();
}
// The menu stays up until the loading window runs the callback, and is closed only then. The
// callback uses `instance` because this menu may be gone by that time. Without a UIController
// nothing is closed, so the player is not left without a window.
void MainMenuWindowCtrl::OnClickCampaignButton() {
    if (!Ui()) return;
    Ui()->ShowLoadingWindow([] {
        if (instance) instance->Close();
        if (Ui()) Ui()->ShowMissionsWindow();
    });
}
// Screens that replace the menu close it first. The shop, free fuel, rating and social windows
// open over it instead.
void MainMenuWindowCtrl::OnClickLocationsButton() {
    Close();
    if (Ui()) Ui()->ShowLocationsWindow();
}
void MainMenuWindowCtrl::OnClickCustomBattleButton() {
    Close();
    if (Ui()) Ui()->ShowCustomBattleWindow();
}
void MainMenuWindowCtrl::OnClickMultiplayerButton() {
    Close();
    if (Ui()) Ui()->ShowMultiplayerWindow();
}
void MainMenuWindowCtrl::OnClickUpgradeTroopsButton() {
    if (!Ui()) return;
    Ui()->ShowLoadingWindow([] {
        if (instance) instance->Close();
        if (Ui()) Ui()->ShowTroopsWindow("main_menu");
    });
}
void MainMenuWindowCtrl::OnClickTruckButton() {
    Close();
    if (Ui()) Ui()->ShowTruckWindow();
}
// Opens with the same arguments as a tap on a resource counter, and leaves the menu open
// underneath.
void MainMenuWindowCtrl::OnClickShopButton() {
    if (Ui()) Ui()->ShowShopWindow(286, nullptr, -1);
}
void MainMenuWindowCtrl::OnClickDailyRewardsButton() {
    Close();
    if (Ui()) Ui()->ShowDailyRewardsWindow();
}
void MainMenuWindowCtrl::OnClickFuelRewardAdButton() {
    if (Ui()) Ui()->ShowFuelRewardAdWindow();
}
void MainMenuWindowCtrl::OnClickProfilePanel() {
    Close();
    if (Ui()) Ui()->ShowProfileWindow();
}
void MainMenuWindowCtrl::OnClickRateButton() {
    if (Ui()) Ui()->ShowRateAppWindow();
}
void MainMenuWindowCtrl::OnClickShareButton() {
    if (Ui()) Ui()->ShowShareAppWindow();
}
void MainMenuWindowCtrl::OnClickPVPWindow() {
    if (Ui()) Ui()->ShowPVPWindow();
}
void MainMenuWindowCtrl::OnClickSocialMediaButton() {
    if (Ui()) Ui()->ShowSocialMediaWindow();
}

// The first game in list order that the player has not tapped yet, or -1 when the list is missing
// or used up. With ids 11, 12 and 13 and the flag "other_games_clicked_11" set, the result is 12.
int MainMenuWindowCtrl::NextOtherGame() {
    const Data::MarketItemData* list = Items::instance ? Items::instance->GetMarketItem(kOtherGamesList) : nullptr;
    if (!list) return -1;
    for (int id : list->GetItems())
        if (!SocialServices::Flag("other_games_clicked_" + std::to_string(id))) return id;
    return -1;
}

// Once each game on the list has been tapped, this button does nothing.
void MainMenuWindowCtrl::OnClickOtherGamesButton() {
    const int id = NextOtherGame();
    if (id != -1 && Ui()) Ui()->ShowOtherGamesWindow(id);
}

void MainMenuWindowCtrl::OnClickLeaderboardButton() {
    if (GameServicesController::instance) GameServicesController::instance->ShowLeaderboardUI("Highest XP");
}

void MainMenuWindowCtrl::OnClickGPGLoginButton() {
    GameServicesController* gs = GameServicesController::instance;
    // A tap during a running connection is ignored, so a second login is not started on top of the
    // first.
    if (!gs || gs->connectionStatus == GameServicesController::ConnectionStatus::CONNECTING) return;
    gs->Login(
        [](bool) {
            // The answer may come after the menu was closed, hence the check of `instance`.
            // Refresh also closes the settings panel, so the player is back on the plain menu
            // after signing in.
            if (instance && instance->IsActive()) instance->Refresh();
        },
        false);
    // Counts the tap and not its outcome; taps ignored above are not counted.
    SocialServices::Track("tap_gpg_login_button");
}

void MainMenuWindowCtrl::OnClickWatchButton() { WatchAdForCoins(); }

void MainMenuWindowCtrl::OnClickAdButton() {
    // A test of the ad itself: the reward callback only writes to the log and credits nothing.
    if (AdController::instance) AdController::instance->ShowRewardAd([] { engine::Log::Info("Ad Show Success"); });
}

void MainMenuWindowCtrl::OnClickPrivacyPolicyButton() {
    OpenLink(SocialServices::links().privacyPolicyPage, "the privacy policy page (TRENCHWORK_PRIVACY_POLICY_PAGE)");
}

void MainMenuWindowCtrl::OnClickDiscordButton() {
    OpenLink(SocialServices::links().chatInvite, "the chat invitation (TRENCHWORK_CHAT_INVITE_LINK)");
    if (LocalStore::instance) LocalStore::instance->SetData("joined_discord", 1);
}

void MainMenuWindowCtrl::OnClickMediationDebuggerButton() {
    if (Ui()) Ui()->ShowMediationDebuggerWindow();
}

// The same button opens and closes the panel. Closing goes through Refresh, which also brings the
// shown values up to date.
void MainMenuWindowCtrl::OnClickSettingsButton() {
    if (SettingsPanel && SettingsPanel->activeSelf()) Refresh();
    else ShowSettingsPanel();
}
void MainMenuWindowCtrl::OnClickSettingsBackButton() { ShowMenuPanel(); }
// On this window "back" only leaves the settings panel; the menu itself stays open.
void MainMenuWindowCtrl::OnClickBackButton() { Refresh(); }

void MainMenuWindowCtrl::OnChangeSoundEffectsToggle() {
    // Changes made while SetOptions fills the toggles in are not the player's, so they are
    // ignored.
    if (!isInitialized || !SoundEffectsOnToggle) return;
    const bool on = SoundEffectsOnToggle->isOn();
    // The sound controller is preferred, and the store is written directly only when there is
    // none, so the choice is still kept. Only switching off is tracked.
    if (SoundController::instance) SoundController::instance->SoundEffectsOn(on);
    else if (LocalStore::instance) LocalStore::instance->SetIsSoundEffectsOn(on);
    if (!on) SocialServices::Track("sound_fx_off");
}

void MainMenuWindowCtrl::OnChangeMusicToggle() {
    if (!isInitialized || !MusicOnToggle) return;
    const bool on = MusicOnToggle->isOn();
    if (SoundController::instance) SoundController::instance->MusicOn(on);
    else if (LocalStore::instance) LocalStore::instance->SetIsMusicOn(on);
    if (!on) SocialServices::Track("music_off");
}

// ---- Settings ----

SettingsWindowCtrl* SettingsWindowCtrl::instance = nullptr;

// This window registers itself on waking, unlike the menu and the profile, which do it in
// SetOptions.
void SettingsWindowCtrl::Awake() {
    instance = this;
    if (SoundEffectsButtonBG) buttonColor = SoundEffectsButtonBG->color;
}

void SettingsWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Ends on the main page, so a window that was left on the language list does not open there again.
void SettingsWindowCtrl::SetOptions(ClosableWindowOptionsPtr options) {
    ClosableWindowCtrl::SetOptions(std::move(options));
    RefreshSoundButtons();
    RefreshSignInButton();
    SetActive(RightContainer, DevTools());
    increment = 0;
    ShowMainContainer();
}

// Exactly one of the two pages is active. OnClickBackButton reads the language page's state to
// tell where it is, so these two methods should stay the only places that switch them.
void SettingsWindowCtrl::ShowMainContainer() {
    SetActive(MainContainer, true);
    SetActive(LanguageContainer, false);
}

void SettingsWindowCtrl::ShowLanguageContainer() {
    SetActive(MainContainer, false);
    SetActive(LanguageContainer, true);
}

// Draws the buttons from the stored values: red for off, the ordinary colour for on. A missing
// store is shown as on, the same default as in the menu.
void SettingsWindowCtrl::RefreshSoundButtons() {
    LocalStore* store = LocalStore::instance;
    const bool sound = !store || store->isSoundEffectsOn();
    const bool music = !store || store->isMusicOn();
    const engine::Color red{1, 0, 0, 1};
    if (SoundEffectsButtonBG) SoundEffectsButtonBG->color = sound ? buttonColor : red;
    if (MusicButtonBG) MusicButtonBG->color = music ? buttonColor : red;
    SetText(SoundEffectsButtonLabel, sound ? "On" : "Off");
    SetText(MusicButtonLabel, music ? "On" : "Off");
}

void SettingsWindowCtrl::RefreshSignInButton() {
    SetActive(LoginOptions, true);
    SetActive(LocalizationOptions, true);
    using S = GameServicesController::ConnectionStatus;
    const S status =
        GameServicesController::instance ? GameServicesController::instance->connectionStatus : S::NOT_CONNECTED;
    // Only a finished connection turns the button green. While connecting it keeps the ordinary
    // colour and just the label changes.
    if (GPGSignInButtonBG) GPGSignInButtonBG->color = status == S::CONNECTED ? engine::Color{0, 1, 0, 1} : buttonColor;
    SetText(GPGSignInButtonLabel, status == S::CONNECTING  ? "Connecting"
                                  : status == S::CONNECTED ? "Connected"
                                                           : "Connect");
}

// The first step back leaves the language list; only from the main page does it reach the base
// class and close the window.
void SettingsWindowCtrl::OnClickBackButton() {
    if (LanguageContainer && LanguageContainer->activeSelf()) ShowMainContainer();
    else ClosableWindowCtrl::OnClickBackButton();
}

void SettingsWindowCtrl::OnClickSoundEffectsButton() {
    // The new state is the opposite of the stored one: stored on gives off. RefreshSoundButtons
    // then reads the store again instead of trusting `on`, so the button shows what was really
    // kept.
    const bool on = !(LocalStore::instance && LocalStore::instance->isSoundEffectsOn());
    if (SoundController::instance) SoundController::instance->SoundEffectsOn(on);
    else if (LocalStore::instance) LocalStore::instance->SetIsSoundEffectsOn(on);
    RefreshSoundButtons();
    if (!on) SocialServices::Track("sound_fx_off");
}

void SettingsWindowCtrl::OnClickMusicButton() {
    const bool on = !(LocalStore::instance && LocalStore::instance->isMusicOn());
    if (SoundController::instance) SoundController::instance->MusicOn(on);
    else if (LocalStore::instance) LocalStore::instance->SetIsMusicOn(on);
    RefreshSoundButtons();
    // Tracked under another name than the menu's "music_off", so the two places can be told apart.
    // Sound effects use one name for both.
    if (!on) SocialServices::Track("music_button_off");
}

// One button for both directions: it logs in when not connected, logs out when connected, and
// ignores taps in between. Both callbacks look the window up again because it may be closed by
// then.
void SettingsWindowCtrl::OnClickGPGSignInButton() {
    GameServicesController* gs = GameServicesController::instance;
    if (!gs) return;
    using S = GameServicesController::ConnectionStatus;
    if (gs->connectionStatus == S::CONNECTING) return;
    if (gs->connectionStatus == S::NOT_CONNECTED)
        gs->Login(
            [](bool) {
                if (instance) instance->RefreshSignInButton();
            },
            false);
    else
        gs->Logout([] {
            if (instance) instance->RefreshSignInButton();
        });
    // Drawn at once as well, so a status that the call has already changed shows without waiting
    // for the callback.
    RefreshSignInButton();
}

// The page is switched before the checks, so it opens even when there is no list or no
// localization to fill it. The entries are made anew on each visit, which also moves the tick to
// the language now chosen.
void SettingsWindowCtrl::OnClickLanguageButton() {
    ShowLanguageContainer();
    engine::GameObject* list = LanguageDataListComponent.Get();
    LocalizationController* loc = LocalizationController::instance;
    if (!list || !loc) return;
    // Runs from the last child to the first, so removing one cannot shift the children still to be
    // visited.
    for (int i = list->childCount() - 1; i >= 0; --i) Destroy(list->GetChild(i));
    const int count = int(loc->localizedLanguages.size());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* item = engine::Templates::Instantiate("LanguageItemButton", list, true);
        // If the template cannot be made once, it would fail for the remaining languages too, so
        // the loop ends.
        if (!item) break;
        item->SetName("LanguageItemButton" + std::to_string(i));
        LanguageItemButtonOptions o;
        // An entry's position in localizedLanguages is its language index; the click hands the
        // same number back to OnSelectLanguage.
        o.languageindex = i;
        if (auto* button = item->GetComponent<LanguageItemButtonCtrl>()) button->SetData(o);
    }
}

void SettingsWindowCtrl::OnSelectLanguage(int languageIndex) {
    LocalizationController* loc = LocalizationController::instance;
    if (loc) loc->ChangeLanguage(languageIndex);
    // With the table switched off the interface stays on its first language, so
    // picking it after a restart would change nothing: the choice is stored here.
    LocalStore* store = LocalStore::instance;
    // The lower bound is tested before the cast, since a negative index would turn into a huge
    // unsigned number. Only an index that is on the list may reach the store.
    const bool known = loc && languageIndex >= 0 && std::size_t(languageIndex) < loc->localizedLanguages.size();
    if (store && known && store->GetSelectedLanguageIndex() != languageIndex)
        store->SetSelectedLanguageIndex(languageIndex);
    // The language page is still active at this point, so this returns to the main page and does
    // not close the window.
    OnClickBackButton();
}

void SettingsWindowCtrl::OnClickPrivacyPolicyButton() {
    OpenLink(SocialServices::links().privacyPolicyDocument,
             "the privacy policy document (TRENCHWORK_PRIVACY_POLICY_DOCUMENT)");
}

void SettingsWindowCtrl::OnClickFeedbackButton() {
    Close();
    if (Ui()) Ui()->ShowFeedbackWindow();
}

void SettingsWindowCtrl::OnClickResetButton() {
    if (LocalStore::instance) LocalStore::instance->ResetLocalStore();
}
void SettingsWindowCtrl::OnClickSaveButton() {
    const std::string& player = BuildConfig::TEST_GPG_UID();
    // Without a configured test player there is nobody to link to; the reason is logged and the
    // store is left untouched.
    if (player.empty()) {
        engine::Log::Warning("Save: no test game-services player is set (TRENCHWORK_TEST_GPG_UID)");
        return;
    }
    if (LocalStore::instance) LocalStore::instance->LinkWithGooglePlayGames(player);
}
void SettingsWindowCtrl::OnClickRestartButton() { StartupHooks::Restart(false); }
void SettingsWindowCtrl::OnClickSimulateButton() {
    Close();
    if (Ui()) Ui()->ShowLoginWindow();
}
// What this tap does is show an ad that gives no reward.
void SettingsWindowCtrl::OnClickCloudButton() {
    if (AdController::instance) AdController::instance->ShowNonRewardAd();
}
void SettingsWindowCtrl::OnClickUnlockBomberButton() {
    if (LocalStore::instance) LocalStore::instance->HireTroop(411, true);
}

// Gives the last digit of the seconds part of the time passed since `stored`, or -1 if the text
// cannot be read. A difference of 137 s gives 137 mod 60 = 17 and then 7. The current time is
// passed in, so the result depends on the arguments alone.
int SettingsWindowCtrl::TimeTestSeconds(const std::string& stored, long long nowUnixSeconds) {
    std::tm tm{};
    std::istringstream in(stored);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    if (stored.empty() || in.fail()) {
        engine::Log::Warning("Time test: stored \"test_time\" is not a date-time: \"" + stored + "\"");
        return -1;
    }
    // timegm reads the fields as UTC, which matches the Unix time it is compared with. mktime
    // would shift the result by the device's time zone.
    const long long then = static_cast<long long>(timegm(&tm));
    long long diff = nowUnixSeconds - then;
    // In C++ the remainder of a negative number is negative, so 60 is added before the second
    // remainder. A stored time 5 s ahead gives -5, then 55, and the method returns 5.
    int seconds = int(((diff % 60) + 60) % 60);
    return seconds % 10;
}

void SettingsWindowCtrl::OnClickTimeTestButton() {
    const std::string stored = LocalStore::instance ? LocalStore::instance->GetDataString("test_time", "") : "";
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const int s = TimeTestSeconds(stored, now);
    // The -1 case has already been logged by TimeTestSeconds, so it is passed over here.
    if (s >= 0) engine::Log::Info("Time test: " + std::to_string(s));
}

// ---- Language button ----

void LanguageItemButtonCtrl::SetData(const UIBehaviourOptions& options) {
    UIBehaviour::SetData(options);
    // Options of another type give a null pointer, and the entry then keeps what it showed before.
    const auto* o = dynamic_cast<const LanguageItemButtonOptions*>(&options);
    if (!o) return;
    languageIndex = o->languageindex;
    LocalizationController* loc = LocalizationController::instance;
    if (!loc) return;
    std::string word = loc->GetLocalizedWord("ENGLISH", languageIndex);
    // Without the table (switched off in this game) every button would read
    // ENGLISH: the language's own name tells them apart.
    const auto& languages = loc->localizedLanguages;
    // Index 0 keeps the word as it came. For the others an unchanged ENGLISH is taken as a missing
    // translation, and the name from the list is used if the index is within it.
    if (word == "ENGLISH" && languageIndex > 0 && std::size_t(languageIndex) < languages.size()) {
        word = languages[std::size_t(languageIndex)].language;
        // The cast is required: toupper is undefined for a negative char, which bytes outside
        // ASCII can be.
        for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    SetText(Text, word);
    // The language's name in the language's own font.
    if (Text) Text->font = loc->GetFont(languageIndex);
    SetActive(Selected, languageIndex == ChosenLanguage());
}

// The stored choice comes before the current language, because OnSelectLanguage may have stored
// one that the running interface has not taken up. A stored index outside the list is ignored:
// with 5 languages, a stored 7 falls back to the current one. Without localization the count is 0
// and the result is 0.
int LanguageItemButtonCtrl::ChosenLanguage() {
    LocalizationController* loc = LocalizationController::instance;
    const int count = loc ? int(loc->localizedLanguages.size()) : 0;
    const int stored = LocalStore::instance ? LocalStore::instance->GetSelectedLanguageIndex() : -1;
    if (stored >= 0 && stored < count) return stored;
    return loc ? loc->GetCurrentLanguageIndex() : 0;
}

void LanguageItemButtonCtrl::OnClickThis() {
    if (SettingsWindowCtrl::instance) SettingsWindowCtrl::instance->OnSelectLanguage(languageIndex);
}

// ---- Profile ----

ProfileWindowCtrl* ProfileWindowCtrl::instance = nullptr;

void ProfileWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Each opening reads the rank and nickname from the store again, so text typed earlier but not
// confirmed is replaced.
void ProfileWindowCtrl::SetOptions(ClosableWindowOptionsPtr options) {
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(options));
    LocalStore* store = LocalStore::instance;
    SetText(RankText, std::to_string(store ? store->currentRank() : 0));
    if (NicknameInputField) NicknameInputField->SetText(store ? store->nickname() : "");
}

// Returns an empty string for a good nickname, else the message to show the player. The length is
// counted in characters and not in bytes, so accented and non-Latin names get the same room. A
// space counts as a character.
std::string ProfileWindowCtrl::ValidateNickname(const std::string& nickname) {
    std::size_t characters = 0;
    for (unsigned char c : nickname) {
        if (c < 0x20 || c == 0x7f) return "The nickname may not hold control characters";
        // Continuation bytes have the form 10xxxxxx and are skipped. The two bytes C3 A9 form one
        // letter: C3 is counted, A9 is not.
        if ((c & 0xC0) != 0x80) ++characters;  // count UTF-8 lead bytes
    }
    if (characters == 0) return "The nickname may not be empty";
    if (characters > kMaxNicknameLength)
        return "The nickname may be at most " + std::to_string(kMaxNicknameLength) + " characters";
    return {};
}

void ProfileWindowCtrl::OnClickOKButton() {
    if (!NicknameInputField) return;
    const std::string text = NicknameInputField->text();
    // An empty field is ignored without a message. Any other problem is shown, and the window
    // stays open so the text can be corrected.
    if (text.empty()) return;
    const std::string problem = ValidateNickname(text);
    if (!problem.empty()) {
        if (Ui()) Ui()->ShowMessageWindow(problem, 2);
        return;
    }
    // Stored before leaving, because the menu's profile box reads the nickname from the store.
    if (LocalStore::instance) LocalStore::instance->SetNickname(text);
    SocialServices::Track("nickname_change");
    OnClickHomeButton();
}

// ---- Leaderboard row ----

void LeaderboardItemCtrl::SetData(int position, const std::string& nickName, int score) {
    // The row colours repeat by position: with three colours, position 4 takes index 4 mod 3 = 1.
    // The empty test also prevents a remainder by zero.
    if (!bgColorStatic && BG && !ComponentColorVariations.empty())
        BG->color = ComponentColorVariations[std::size_t(position) % ComponentColorVariations.size()];
    SetText(PositionText, std::to_string(position));
    if (PositionBG) {
        // The first three places get a medal, as long as a colour exists for them. Positions start
        // at 1 and colours at 0, so place 1 uses index 0; with only two colours, place 3 shows no
        // medal.
        const bool medal = position >= 1 && position <= 3 && std::size_t(position) <= PositionBGColors.size();
        PositionBG->gameObject()->SetActive(medal);
        if (medal) PositionBG->color = PositionBGColors[std::size_t(position - 1)];
    }
    SetText(NickNameText, nickName);
    // `score` is experience points. This text shows the player rank worked out from it, and the
    // next one shows the points themselves.
    SetText(ScoreText, std::to_string(Items::instance ? Items::instance->GetPlayerRankFromXP(score) : 0));
    SetText(XPCountText, std::to_string(score));
}

// ---- Mediation debugger ----

MediationDebuggerWindowCtrl* MediationDebuggerWindowCtrl::instance = nullptr;

void MediationDebuggerWindowCtrl::Awake() { instance = this; }

void MediationDebuggerWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MediationDebuggerWindowCtrl::SetOptions(ClosableWindowOptionsPtr options) {
    ClosableWindowCtrl::SetOptions(std::move(options));
    Refresh();
}

void MediationDebuggerWindowCtrl::Update() {
    const double now = engine::Time::realtimeSinceStartup();
    // At most one refresh every half second: after one at 10.0, a frame at 10.3 returns here and
    // one at 10.5 goes on. A negative time means there has been no refresh yet.
    if (_lastRefresh >= 0 && now - _lastRefresh < 0.5) return;
    Refresh();
}

void MediationDebuggerWindowCtrl::Refresh() {
    // Stamped here and not in Update, so a refresh caused by a button also restarts the half
    // second.
    _lastRefresh = engine::Time::realtimeSinceStartup();
    SetText(StatusText, Status());
}

// Puts the whole report together from the mediation controller's present state and changes
// nothing. A missing layer gives a single sentence instead.
std::string MediationDebuggerWindowCtrl::Status() {
    MediationController* m = MediationController::instance;
    if (!m) return "The ad mediation layer is not running.";
    auto yesNo = [](bool b) { return std::string(b ? "yes" : "no"); };
    auto unit = [](const std::string& id) { return id.empty() ? std::string("(not set)") : id; };
    platform::AdProvider* provider = m->Provider();
    std::string s;
    s += "Started: " + yesNo(m->initialised()) + "\n";
    // The key is a secret: only whether it is set.
    s += "Key set: " + yesNo(!m->sdkKey.empty()) + "\n";
    s += "Interstitial unit: " + unit(m->interstitialId) + "\n";
    // Without a provider the unit is reported as not ready, and the provider is not called.
    s += "  ready: " + yesNo(provider && provider->IsInterstitialReady(m->interstitialId)) +
         ", failed loads in a row: " + std::to_string(m->retryAttemptInterstitial) + "\n";
    s += "Rewarded unit: " + unit(m->rewardedVideoId) + "\n";
    s += "  ready: " + yesNo(provider && provider->IsRewardedReady(m->rewardedVideoId)) +
         ", failed loads in a row: " + std::to_string(m->retryAttemptRewarded) +
         ", showing: " + yesNo(m->rewardedShowing()) + "\n";
    s += "Banner unit: " + unit(m->bannerId);
    return s;
}

// The refresh shows the state right after the request. A load that finishes later appears with one
// of the regular refreshes from Update.
void MediationDebuggerWindowCtrl::OnClickLoadInterstitialButton() {
    if (MediationController::instance) MediationController::instance->RequestInterstitial();
    Refresh();
}
void MediationDebuggerWindowCtrl::OnClickLoadRewardedButton() {
    if (MediationController::instance) MediationController::instance->RequestRewarded();
    Refresh();
}
void MediationDebuggerWindowCtrl::OnClickShowInterstitialButton() {
    if (MediationController::instance) MediationController::instance->ShowInterstial();
    Refresh();
}
void MediationDebuggerWindowCtrl::OnClickShowRewardedButton() {
    if (MediationController::instance) MediationController::instance->ShowRewardedTest();
    Refresh();
}
