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
#include "game/ui/localization/LocalizationController.h"

namespace {

class MenuWindowsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        RegisterMenuTemplates();
        director->warStarted = true;  // a battle runs: the menu starts none of its own
    }
    void TearDown() override {
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
        ScreenTest::TearDown();
    }
    MainMenuWindowCtrl* Menu() { return dynamic_cast<MainMenuWindowCtrl*>(ui->ShowMainMenuWindow()); }
    SettingsWindowCtrl* Settings() { return dynamic_cast<SettingsWindowCtrl*>(ui->ShowSettingsWindow()); }
};

TEST_F(MenuWindowsTest, ButtonsAppearWithFirstLocationWins) {
    struct Case {
        int wins;
        bool rated, troops, rate;
    } cases[] = {{2, false, false, false}, {3, false, true, false}, {9, false, true, false},
                 {10, false, true, true}, {10, true, true, false}};
    for (const Case& c : cases) {
        store->SetWins(int(Data::LocationType::LOCATION_1), c.wins);
        store->SetData("rated_app", c.rated ? 1 : 0);
        MainMenuWindowCtrl* menu = Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->UpgradeTroopsButton->activeSelf(), c.troops) << c.wins;
        EXPECT_EQ(menu->RateButton->activeSelf(), c.rate) << c.wins << " rated " << c.rated;
        EXPECT_FALSE(menu->DiscordButton->activeSelf());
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
    EXPECT_NE(WindowController::instance->OpenedWindowLog().back().find("DailyRewards"), std::string::npos);
}

TEST_F(MenuWindowsTest, MenuTogglesStoreSoundAndMusicOnlyAfterSetUp) {
    store->SetData("is_music_on", 0);
    MainMenuWindowCtrl* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->MusicOffToggle->isOn());
    EXPECT_TRUE(menu->SoundEffectsOnToggle->isOn());
    menu->SoundEffectsOffToggle->SetIsOn(true);
    EXPECT_FALSE(store->isSoundEffectsOn());
    menu->MusicOnToggle->SetIsOn(true);
    EXPECT_TRUE(store->isMusicOn());
    menu->isInitialized = false;  // as during set-up
    menu->MusicOffToggle->SetIsOn(true);
    EXPECT_TRUE(store->isMusicOn());
}

TEST_F(MenuWindowsTest, SettingsSwitchesAreStoredAndShown) {
    SettingsWindowCtrl* settings = Settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->MusicButtonLabel->text, "On");
    Press(settings->gameObject(), "MusicButton");
    EXPECT_FALSE(store->isMusicOn());
    EXPECT_EQ(settings->MusicButtonLabel->text, "Off");
    EXPECT_EQ(settings->MusicButtonBG->color, (Color{1, 0, 0, 1}));
    Press(settings->gameObject(), "SoundEffectsButton");
    EXPECT_FALSE(store->isSoundEffectsOn());
    MakeStore();  // a restart keeps them
    EXPECT_FALSE(store->isMusicOn());
    EXPECT_FALSE(store->isSoundEffectsOn());
}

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
    EXPECT_EQ(SettingsWindowCtrl::TimeTestSeconds("2026-12-27 10:59:53", now), 7);
    for (const char* bad : {"", "yesterday", "2026-13-99 xx"}) EXPECT_EQ(SettingsWindowCtrl::TimeTestSeconds(bad, now), -1) << bad;
}

TEST_F(MenuWindowsTest, NicknameIsCheckedThenStored) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {{"", false}, {"Sapper", true}, {std::string(20, 'a'), true}, {std::string(21, 'a'), false},
                 {"Bad\nname", false}, {"Tab\tname", false}, {"\xC3\xA9l\xC3\xA8ve", true}};
    for (const Case& c : cases) EXPECT_EQ(ProfileWindowCtrl::ValidateNickname(c.text).empty(), c.valid) << c.text;

    store->SetNickname("Old");
    auto* profile = dynamic_cast<ProfileWindowCtrl*>(ui->ShowProfileWindow());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->NicknameInputField->text(), "Old");
    for (const char* refused : {"", "aaaaaaaaaaaaaaaaaaaaaaaaa"}) {
        profile->NicknameInputField->SetText(refused);
        profile->OnClickOKButton();
        EXPECT_EQ(store->nickname(), "Old") << refused;
    }
    profile->NicknameInputField->SetText("Sapper");
    Press(profile->gameObject(), "OKButton");
    EXPECT_EQ(store->nickname(), "Sapper");
    MakeStore();
    EXPECT_EQ(store->nickname(), "Sapper");
}

}  // namespace
