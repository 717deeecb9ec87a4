// The main menu, settings and profile windows over the game's own
// configuration: buttons by first-location wins, switches stored and applied,
// the nickname checked before it is stored.
#include <gtest/gtest.h>

#include "../shop/ScreenFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/data/BuildConfig.h"
#include "game/screens/menu/MenuWindows.h"
#include "game/screens/social/SocialTemplates.h"
#include "game/services/AdController.h"
#include "game/services/MediationController.h"
#include "game/ui/localization/LocalizationController.h"
#include "game/ui/windows/WindowCanvas.h"

namespace {

// Adds the social and menu window templates to the shared screen fixture, with shortcuts for
// opening the two windows most tests start from. Each test gets a fresh in-memory store, so a
// value that is never set has its default.
class MenuWindowsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        RegisterSocialTemplates();
        RegisterMenuTemplates();
        director->warStarted = true;  // a battle runs: the menu starts none of its own
    }
    void TearDown() override {
        // The environment is a static, and several tests below change it. Putting production back
        // here keeps their choice out of the tests that run after them in the same process.
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
        ScreenTest::TearDown();
    }
    // The cast gives null when the facade returns nothing or a window of another type, so callers
    // check the result before using it.
    MainMenuWindowCtrl* Menu() { return dynamic_cast<MainMenuWindowCtrl*>(ui->ShowMainMenuWindow()); }
    SettingsWindowCtrl* Settings() { return dynamic_cast<SettingsWindowCtrl*>(ui->ShowSettingsWindow()); }
    // Needs at least one logged window, since back() on an empty log is undefined.
    const std::string& LastOpened() const { return WindowController::OpenedWindowLog().back(); }
    static std::string CountOf(GameObject* panel) { return panel->FindDeep("CountText")->GetComponent<Text>()->text; }
    // Makes a controller with the game's language list filled in by hand. A test that calls this
    // twice destroys the first controller before making the second.
    LocalizationController* Languages() {
        auto* loc = GameObject::Create("Localization")->AddComponent<LocalizationController>();
        loc->localizedLanguages = LocalizationController::GameLanguages();
        return loc;
    }
};

// The rows sit on both sides of each limit: 2 and 3 wins for the upgrade button, 9 and 10 for the
// rate button. The last row repeats 10 wins with the app already rated, which hides the rate
// button and leaves the other one.
TEST_F(MenuWindowsTest, ButtonsAppearWithFirstLocationWins) {
    struct Case {
        int wins;
        bool rated, troops, rate;
    } cases[] = {{2, false, false, false},
                 {3, false, true, false},
                 {9, false, true, false},
                 {10, false, true, true},
                 {10, true, true, false}};
    for (const Case& c : cases) {
        // Wins and the rated mark are stored before the menu opens, as the buttons are checked
        // without running a frame or refreshing the menu.
        store->SetWins(int(Data::LocationType::LOCATION_1), c.wins);
        store->SetData("rated_app", c.rated ? 1 : 0);
        MainMenuWindowCtrl* menu = Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->UpgradeTroopsButton->activeSelf(), c.troops) << c.wins;
        EXPECT_EQ(menu->RateButton->activeSelf(), c.rate) << c.wins << " rated " << c.rated;
        EXPECT_FALSE(menu->DiscordButton->activeSelf());
        // Closing the menu and running two frames ends this round before the next one stores its
        // values and asks for a menu again.
        menu->Close();
        Frames(2);
    }
}

TEST_F(MenuWindowsTest, MenuShowsProfileAndOpensScreens) {
    store->SetNickname("Sapper");
    MainMenuWindowCtrl* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->NicknameText->text, "Sapper");
    EXPECT_EQ(menu->RankLabel->text, "RANK");
    Press(menu->gameObject(), "DailyRewardsButton");
    Frames(2);
    // Matches a part of the window's name only, so the logged name may be longer than this.
    EXPECT_NE(WindowController::instance->OpenedWindowLog().back().find("DailyRewards"), std::string::npos);
}

TEST_F(MenuWindowsTest, MenuTogglesStoreSoundAndMusicOnlyAfterSetUp) {
    // Only music is stored as off. Sound effects have no stored value, so the check on their
    // toggle below also covers the default, which is on.
    store->SetData("is_music_on", 0);
    MainMenuWindowCtrl* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->MusicOffToggle->isOn());
    EXPECT_TRUE(menu->SoundEffectsOnToggle->isOn());
    // Turning a toggle on runs its handler at once; the store is read on the next line with no
    // frame in between.
    menu->SoundEffectsOffToggle->SetIsOn(true);
    EXPECT_FALSE(store->isSoundEffectsOn());
    menu->MusicOnToggle->SetIsOn(true);
    EXPECT_TRUE(store->isMusicOn());
    // With the flag cleared, the handler must not write. Music was switched on just above, so it
    // has to stay on in the store although the off toggle is now set. Without this rule, merely
    // filling in the toggles could overwrite the player's choice.
    menu->isInitialized = false;  // as during set-up
    menu->MusicOffToggle->SetIsOn(true);
    EXPECT_TRUE(store->isMusicOn());
}

TEST_F(MenuWindowsTest, SettingsSwitchesAreStoredAndShown) {
    SettingsWindowCtrl* settings = Settings();
    ASSERT_NE(settings, nullptr);
    // Nothing has been stored yet, so the label shows the default.
    EXPECT_EQ(settings->MusicButtonLabel->text, "On");
    Press(settings->gameObject(), "MusicButton");
    EXPECT_FALSE(store->isMusicOn());
    EXPECT_EQ(settings->MusicButtonLabel->text, "Off");
    // Red marks a switch that is off; label, colour and store must change together on one press.
    EXPECT_EQ(settings->MusicButtonBG->color, (Color{1, 0, 0, 1}));
    Press(settings->gameObject(), "SoundEffectsButton");
    EXPECT_FALSE(store->isSoundEffectsOn());
    MakeStore();  // a restart keeps them
    EXPECT_FALSE(store->isMusicOn());
    EXPECT_FALSE(store->isSoundEffectsOn());
}

// Follows one choice through the picker: the list opens in place of the main panel, holds one
// button per language, and a press on the second one sets index 1 and brings the main panel back.
TEST_F(MenuWindowsTest, SettingsLanguageListChangesTheLanguage) {
    auto* loc = GameObject::Create("Localization")->AddComponent<LocalizationController>();
    loc->localizedLanguages = LocalizationController::GameLanguages();
    ASSERT_GE(loc->localizedLanguages.size(), 2u);
    SettingsWindowCtrl* settings = Settings();
    ASSERT_NE(settings, nullptr);
    settings->OnClickLanguageButton();
    EXPECT_TRUE(settings->LanguageContainer->activeSelf());
    EXPECT_EQ(settings->LanguageDataListComponent->childCount(), int(loc->localizedLanguages.size()));
    settings->LanguageDataListComponent->GetChild(1)->GetComponent<Button>()->Press();
    EXPECT_EQ(loc->GetCurrentLanguageIndex(), 1);
    EXPECT_TRUE(settings->MainContainer->activeSelf());
    EXPECT_FALSE(settings->LanguageContainer->activeSelf());
}

TEST_F(MenuWindowsTest, DeveloperToolsShowInDevelopmentAndStagingOnly) {
    for (auto env : {Data::ENVIRONMENT::PRODUCTION, Data::ENVIRONMENT::DEVELOPMENT, Data::ENVIRONMENT::STAGING}) {
        // The environment is set before the window opens, and each round opens the window anew, so
        // the panel is judged under the environment of its own round.
        BuildConfig::env = env;
        SettingsWindowCtrl* settings = Settings();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->RightContainer->activeSelf(), env != Data::ENVIRONMENT::PRODUCTION) << int(env);
        settings->Close();
        Frames(2);
    }
}

TEST_F(MenuWindowsTest, TimeTestSkipsABadStoredValue) {
    // 2026-12-27 11:00:00 UTC
    const long long now = 1798369200;
    // The result is the current time minus the stored one: 11:00:00 less 10:59:53 gives 7 seconds.
    // The current time is passed in, so the fixture's clock plays no part.
    EXPECT_EQ(SettingsWindowCtrl::TimeTestSeconds("2026-12-27 10:59:53", now), 7);
    // An empty text, a word and a date with month 13 all give -1, which callers can tell from a
    // real count of elapsed seconds.
    for (const char* bad : {"", "yesterday", "2026-13-99 xx"})
        EXPECT_EQ(SettingsWindowCtrl::TimeTestSeconds(bad, now), -1) << bad;
}

TEST_F(MenuWindowsTest, NicknameIsCheckedThenStored) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"", false},          {"Sapper", true},     {std::string(20, 'a'), true}, {std::string(21, 'a'), false},
        {"Bad\nname", false}, {"Tab\tname", false}, {"\xC3\xA9l\xC3\xA8ve", true}};
    // The validator returns the reason for refusing a name, and an empty reason means the name is
    // accepted. Twenty letters pass and twenty-one do not; line breaks and tabs are refused, while
    // accented letters in UTF-8 are allowed.
    for (const Case& c : cases) EXPECT_EQ(ProfileWindowCtrl::ValidateNickname(c.text).empty(), c.valid) << c.text;

    // A known name is stored first, so a refused one can be seen to leave it unchanged.
    store->SetNickname("Old");
    auto* profile = dynamic_cast<ProfileWindowCtrl*>(ui->ShowProfileWindow());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->NicknameInputField->text(), "Old");
    for (const char* refused : {"", "aaaaaaaaaaaaaaaaaaaaaaaaa"}) {
        profile->NicknameInputField->SetText(refused);
        // A refusal must leave the window usable, since the same field and button serve the next
        // round and the valid name after it.
        profile->OnClickOKButton();
        EXPECT_EQ(store->nickname(), "Old") << refused;
    }
    profile->NicknameInputField->SetText("Sapper");
    Press(profile->gameObject(), "OKButton");
    EXPECT_EQ(store->nickname(), "Sapper");
    // Reading through a new store shows that the name reached the settings and was not just held
    // in memory.
    MakeStore();
    EXPECT_EQ(store->nickname(), "Sapper");
}

TEST_F(MenuWindowsTest, SharedCountersReadTheStoreAndTheBackButtonFollowsTheSettingsPanel) {
    BuildWindowCanvas();  // the game's chrome: back button and the three counters
    // The facade is looked up again after the canvas is built, so the calls below go to the
    // instance now in place rather than the one kept by SetUp.
    ui = UIController::instance;
    WindowController* wc = WindowController::instance;
    store->SetCoinCount(669);
    store->SetCashCount(12);
    store->SetFuelCount(16);
    auto* menu = dynamic_cast<MainMenuWindowCtrl*>(ui->ShowMainMenuWindow());
    ASSERT_NE(menu, nullptr);
    Frames(1);
    EXPECT_EQ(CountOf(wc->CoinResourcePanel.Get()), "669");
    EXPECT_EQ(CountOf(wc->CashResourcePanel.Get()), "12");
    // The fuel counter shows the amount, a slash and then more text; only the first three
    // characters are compared, so the test does not depend on what follows the slash.
    EXPECT_EQ(CountOf(wc->FuelResourcePanel.Get()).substr(0, 3), "16/");
    store->SetCoinCount(700);  // a change redraws the counter
    EXPECT_EQ(CountOf(wc->CoinResourcePanel.Get()), "700");
    auto* coin = wc->CoinResourcePanel->GetComponent<RectTransform>();
    menu->coinTextMenuPosition = {300, -60};  // a layout that moves the counter while the menu shows
    // Switching the menu off and on makes it apply its counter position again. The position was
    // changed after the menu opened, so this also shows that the field is read each time the menu
    // is enabled.
    menu->gameObject()->SetActive(false);
    menu->gameObject()->SetActive(true);
    EXPECT_EQ(coin->anchoredPosition, menu->coinTextMenuPosition);

    // The menu shows its own buttons at this point, so there is nothing to go back to and the
    // shared button stays hidden.
    EXPECT_FALSE(wc->BackButton->activeSelf());
    Press(menu->gameObject(), "SettingsButton");
    EXPECT_TRUE(menu->SettingsPanel->activeSelf());
    EXPECT_TRUE(wc->BackButton->activeSelf());
    wc->OnClickBackButton();  // the shared back button takes the menu back to its buttons
    EXPECT_FALSE(menu->SettingsPanel->activeSelf());
    EXPECT_FALSE(wc->BackButton->activeSelf());

    // The shop over the menu has the back button; a menu refresh (the fuel check) leaves it.
    Press(menu->gameObject(), "ShopButton");
    // Checked before the refresh, because the check after it would mean nothing if the shop had
    // not brought up the button.
    ASSERT_TRUE(wc->BackButton->activeSelf());
    BattleHooks::Get().refreshMainMenu();
    EXPECT_TRUE(wc->BackButton->activeSelf());
    wc->OnClickBackButton();
    Frames(2);

    menu->Close();
    Frames(1);
    // The counter is shared with other screens, so closing the menu must put it back at the
    // position the menu keeps for this.
    EXPECT_EQ(coin->anchoredPosition, menu->coinTextPosition);
}

// Pairs each menu object with the window it must open. The profile panel is in the list too, as it
// carries a button of its own.
TEST_F(MenuWindowsTest, MenuButtonsOpenTheirWindows) {
    const std::pair<const char*, const char*> cases[] = {{"FuelRewardAdButton", "FuelRewardAdWindow"},
                                                         {"ShareButton", "ShareAppWindow"},
                                                         {"PVPButton", "PVPWindow"},
                                                         {"SocialMediaButton", "SocialMediaWindow"},
                                                         {"OtherGamesButton", "OtherGamesWindow"},
                                                         {"ProfilePanel", "ProfileWindow"}};
    for (const auto& [button, window] : cases) {
        MainMenuWindowCtrl* menu = Menu();
        ASSERT_NE(menu, nullptr);
        Press(menu->gameObject(), button);
        Frames(2);
        EXPECT_EQ(LastOpened(), window) << button;
        // Closes the menu along with the window it opened, so the next round starts from a newly
        // shown menu.
        WindowController::instance->CloseAllWindows();
        Frames(2);
    }
}

TEST_F(MenuWindowsTest, OtherGamesOffersTheFirstGameNotTappedYet) {
    const Data::MarketItemData* list = items.GetMarketItem(MainMenuWindowCtrl::kOtherGamesList);
    ASSERT_TRUE(list && !list->GetItems().empty());
    // The ids are copied in list order, which is the order in which the games are offered.
    const std::vector<int> ids = list->GetItems();
    EXPECT_EQ(MainMenuWindowCtrl::NextOtherGame(), ids.front());
    // Each game has its own stored mark. With all of them set there is no game left to offer, and
    // the answer is -1 instead of an id.
    for (int id : ids) store->SetData("other_games_clicked_" + std::to_string(id), 1);
    EXPECT_EQ(MainMenuWindowCtrl::NextOtherGame(), -1);
    MainMenuWindowCtrl* menu = Menu();
    // Counted after the menu has opened, so only a window opened by the click itself could change
    // the number.
    const std::size_t opened = WindowController::OpenedWindowLog().size();
    menu->OnClickOtherGamesButton();
    EXPECT_EQ(WindowController::OpenedWindowLog().size(), opened);
}

TEST_F(MenuWindowsTest, WatchButtonPaysFifteenCoinsForAFinishedAd) {
    BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;  // the game's own ad window stands in
    GameObject::Create("Ads")->AddComponent<AdController>();
    store->SetCoinCount(100);
    MainMenuWindowCtrl* menu = Menu();
    Press(menu->gameObject(), "WatchButton");
    ASSERT_EQ(LastOpened(), "adWindow");
    // The ad window is found by its object name, and looked up again for the second ad instead of
    // reusing this pointer.
    GameObject* ad = GameObject::FindByName("adWindow");
    ASSERT_NE(ad, nullptr);
    Press(ad, "CloseButton");  // closed early: nothing
    EXPECT_EQ(store->coinCount(), 100);
    // An ad closed early must not use up the offer: the same button starts another one, and
    // finishing that takes the coins from 100 to 115.
    Press(menu->gameObject(), "WatchButton");
    Press(GameObject::FindByName("adWindow"), "FinishButton");
    EXPECT_EQ(store->coinCount(), 115);
}

TEST_F(MenuWindowsTest, DeveloperToolsSimulateCloudAndSave) {
    BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;
    auto* ads = GameObject::Create("Ads")->AddComponent<AdController>();
    // Ten wins and a last-shown time before zero are set up front, because the interstitial is
    // expected to open on the very first press.
    ads->winsInFirstLocation = [] { return 10; };
    ads->_lastNonRewardedAdShowedTime = -100;
    int posts = 0;
    // Counts the posts in place of sending them. The counter is a local captured by reference, so
    // the hook must not be called once the test body has ended.
    store->hooks.apiPost = [&](const std::string&, const LocalStore::Json&) { ++posts; };

    SettingsWindowCtrl* settings = Settings();
    Press(settings->gameObject(), "CloudButton");  // an interstitial: the development ad window
    EXPECT_EQ(LastOpened(), "adWindow");
    // The save button is pressed only when no test player id is configured; with one set, this
    // step is left out and the rest still runs.
    if (BuildConfig::TEST_GPG_UID().empty()) {
        Press(settings->gameObject(), "SaveButton");  // no test player set: nothing is sent
        EXPECT_EQ(posts, 0);
    }
    Press(settings->gameObject(), "SimulateButton");
    Frames(2);
    EXPECT_EQ(LastOpened(), "LoginWindow");
    EXPECT_EQ(SettingsWindowCtrl::instance, nullptr);  // closed
}

TEST_F(MenuWindowsTest, MediationDebuggerShowsTheAdUnitsButNotTheKey) {
    // With no mediation controller created yet, the status must still give a readable answer.
    EXPECT_NE(MediationDebuggerWindowCtrl::Status().find("not running"), std::string::npos);
    GameObject* obj = GameObject::Create("Mediation");
    // The object stays inactive until the key and both ids are filled in, so the controller
    // becomes active with its values already in place.
    obj->SetActive(false);
    auto* m = obj->AddComponent<MediationController>();
    m->sdkKey = "SECRET-KEY-0123456789";
    m->interstitialId = "00112233aabbccdd";
    m->rewardedVideoId = "ffeeddccbbaa9988";
    obj->SetActive(true);
    const std::string status = MediationDebuggerWindowCtrl::Status();
    // The status may say that a key is set but must not contain its text, while the ad unit ids
    // are shown in full.
    EXPECT_EQ(status.find("SECRET"), std::string::npos);
    EXPECT_NE(status.find("Key set: yes"), std::string::npos);
    EXPECT_NE(status.find("00112233aabbccdd"), std::string::npos);
    EXPECT_NE(status.find("ffeeddccbbaa9988"), std::string::npos);

    BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;
    MainMenuWindowCtrl* menu = Menu();
    // Opens the settings panel inside the menu, not the separate settings window. Its developer
    // tools show here because the environment was changed before the menu was opened.
    menu->OnClickSettingsButton();
    EXPECT_TRUE(menu->SettingsPanelDevTools->activeSelf());
    Press(menu->gameObject(), "MediationDebuggerButton");
    ASSERT_NE(MediationDebuggerWindowCtrl::instance, nullptr);
    EXPECT_EQ(MediationDebuggerWindowCtrl::instance->StatusText->text, MediationDebuggerWindowCtrl::Status());
}

TEST_F(MenuWindowsTest, LanguageButtonsUseTheirFontsAndTheChoiceSurvivesARestart) {
    LocalizationController* loc = Languages();
    ASSERT_GE(loc->localizedLanguages.size(), 2u);
    SettingsWindowCtrl* settings = Settings();
    settings->OnClickLanguageButton();
    GameObject* list = settings->LanguageDataListComponent.Get();
    // Captures the list variable by reference, so once it is pointed at the reopened window's list
    // further down, the same helper returns the new buttons.
    auto button = [&](int i) { return list->GetChild(i)->GetComponent<LanguageItemButtonCtrl>(); };
    // Each name is drawn in its own language's font, not in that of the current language. Two
    // entries are checked, which the size check above guarantees to exist.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(button(i)->Text->font, loc->GetFont(i)) << i;
    EXPECT_NE(button(0)->Text->text, button(1)->Text->text);  // each language is told apart
    EXPECT_TRUE(button(0)->Selected->activeSelf());
    button(1)->OnClickThis();
    EXPECT_EQ(store->GetSelectedLanguageIndex(), 1);

    // After a restart the interface is on its first language again (the table
    // is off); the picker still marks the stored choice, and going back to the
    // first language is stored.
    settings->Close();
    Frames(2);
    // The old controller is destroyed, and a frame is run, before its replacement is made, so two
    // of them do not stand side by side.
    Destroy(loc->gameObject());
    Frames(1);
    MakeStore();
    loc = Languages();
    settings = Settings();
    settings->OnClickLanguageButton();
    list = settings->LanguageDataListComponent.Get();
    Frames(1);
    // The mark follows the stored index 1 and not the language the interface is showing; exactly
    // one of the two buttons may carry it.
    EXPECT_TRUE(button(1)->Selected->activeSelf());
    EXPECT_FALSE(button(0)->Selected->activeSelf());
    // The interface is already on index 0 here, so a handler that skipped an unchanged language
    // would leave 1 in the store.
    button(0)->OnClickThis();
    EXPECT_EQ(store->GetSelectedLanguageIndex(), 0);
}

}  // namespace
