#pragma once
// The hub between battles (main menu with its background battle), the
// settings window and the profile window, plus a leaderboard row.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/UIBehaviour.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Text;
class Toggle;
class UiImage;
class InputField;
}  // namespace engine

class MainMenuWindowCtrl : public ClosableWindowCtrl {
public:
    static MainMenuWindowCtrl* instance;
    static constexpr int kTroopsButtonWins = 2;  // shown above this many first-location wins
    static constexpr int kRateButtonWins = 9;
    static constexpr int kOtherGamesList = 703;

    bool isInitialized = false;
    engine::Ref<engine::GameObject> RateButton, DiscordButton, ProfilePanel, MenuPanel, UpgradeTroopsButton,
        SettingsPanel, SettingsPanelDevTools;
    engine::Ref<engine::Text> NicknameText, RankLabel, RankText;
    engine::Ref<engine::Text> GPGLoginButtonLabel;
    engine::Ref<engine::GameObject> CoinText;  // the shared coin counter (scene tag "CoinText")
    engine::Ref<engine::Toggle> SoundEffectsOnToggle, SoundEffectsOffToggle, MusicOnToggle, MusicOffToggle;

    // The shared coin counter's place while the menu is enabled (under the
    // counters' row, over the shop button), and where it goes back to (its
    // place in the row; z is kept). A window with a back button opened over the
    // menu (the shop, whose close button lies just under the row) has it in the
    // row while it is open.
    engine::Vector2 coinTextMenuPosition{410, -88};
    engine::Vector2 coinTextPosition{410, 0};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Refresh();
    void ShowMenuPanel();
    void ShowSettingsPanel();
    void RefreshUserProfile();

    void OnClickMissionsButton();
    // The curtain, then the map in the menu's place.
    void OnClickCampaignButton();
    void OnClickLocationsButton();
    void OnClickCustomBattleButton();
    void OnClickMultiplayerButton();
    void OnClickUpgradeTroopsButton();
    void OnClickTruckButton();
    void OnClickShopButton();
    void OnClickDailyRewardsButton();
    void OnClickFuelRewardAdButton();
    void OnClickProfilePanel();
    void OnClickRateButton();
    void OnClickShareButton();
    void OnClickPVPWindow();
    void OnClickSocialMediaButton();
    // The first promoted game of list 703 not tapped yet; nothing when all were.
    void OnClickOtherGamesButton();
    static int NextOtherGame();
    void OnClickLeaderboardButton();
    void OnClickGPGLoginButton();
    void OnClickWatchButton();  // coins for a rewarded ad (`WatchAdForCoins`)
    void OnClickAdButton();
    void OnClickPrivacyPolicyButton();
    void OnClickDiscordButton();
    void OnClickMediationDebuggerButton();
    void OnClickSettingsButton();
    void OnClickSettingsBackButton();
    void OnClickBackButton() override;
    void OnChangeSoundEffectsToggle();
    void OnChangeMusicToggle();

private:
    // The shared back button answers the menu (no newer window with one is open).
    bool _OwnsBackButton() const;
    bool _settingUp = false;
};

class SettingsWindowCtrl : public ClosableWindowCtrl {
public:
    static SettingsWindowCtrl* instance;
    engine::Color buttonColor = engine::Color::White();
    int increment = 0;
    engine::Ref<engine::GameObject> LoginOptions, LocalizationOptions, MainContainer, LanguageContainer, RightContainer,
        LanguageDataListComponent;
    engine::Ref<engine::UiImage> SoundEffectsButtonBG, MusicButtonBG, GPGSignInButtonBG;
    engine::Ref<engine::Text> SoundEffectsButtonLabel, MusicButtonLabel, GPGSignInButtonLabel;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void ShowMainContainer();
    void ShowLanguageContainer();
    void OnClickBackButton() override;
    void OnClickSoundEffectsButton();
    void OnClickMusicButton();
    void OnClickGPGSignInButton();
    void OnClickLanguageButton();
    void OnSelectLanguage(int languageIndex);
    void OnClickPrivacyPolicyButton();
    void OnClickFeedbackButton();
    // Developer tools.
    void OnClickResetButton();
    // Links the player with the test game-services player (a setting); logged
    // and skipped when it is not set.
    void OnClickSaveButton();
    void OnClickRestartButton();
    void OnClickSimulateButton();  // the login window in place of this one
    void OnClickCloudButton();     // an interstitial
    void OnClickTimeTestButton();
    void OnClickUnlockBomberButton();
    // The seconds of (now - stored "test_time") modulo 10; -1 (logged) for a bad value.
    static int TimeTestSeconds(const std::string& stored, long long nowUnixSeconds);

    void RefreshSoundButtons();
    void RefreshSignInButton();
};

// The ad mediation layer's state for developers: whether it started, the ad
// units (the key stays hidden), which ads are ready and the failed loads in a
// row, with buttons that load and show ads. Redrawn twice a second.
class MediationDebuggerWindowCtrl : public ClosableWindowCtrl {
public:
    static MediationDebuggerWindowCtrl* instance;
    engine::Ref<engine::Text> StatusText;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Update() override;
    void Refresh();
    // The lines the window shows.
    static std::string Status();
    void OnClickLoadInterstitialButton();
    void OnClickLoadRewardedButton();
    void OnClickShowInterstitialButton();
    void OnClickShowRewardedButton();

private:
    double _lastRefresh = -1;
};

struct LanguageItemButtonOptions : UIBehaviourOptions {
    int languageindex = 0;
};

class LanguageItemButtonCtrl : public UIBehaviour {
public:
    int languageIndex = 0;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::GameObject> Selected;  // shown on the player's language
    // The player's language: the stored choice, else the interface's.
    static int ChosenLanguage();
    void SetData(const UIBehaviourOptions& options) override;
    void OnClickThis();
};

class ProfileWindowCtrl : public ClosableWindowCtrl {
public:
    static ProfileWindowCtrl* instance;
    static constexpr std::size_t kMaxNicknameLength = 20;  // characters
    engine::Ref<engine::Text> RankText;
    engine::Ref<engine::InputField> NicknameInputField;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    // Empty text does nothing; an invalid one says why and keeps the stored name.
    void OnClickOKButton();
    // An empty string when the nickname may be stored, else the reason.
    static std::string ValidateNickname(const std::string& nickname);
};

class LeaderboardItemCtrl : public UIBehaviour {
public:
    engine::Ref<engine::UiImage> BG, PositionBG;
    engine::Ref<engine::Text> PositionText, NickNameText, ScoreText, XPCountText;
    std::vector<engine::Color> ComponentColorVariations, PositionBGColors;
    bool bgColorStatic = false;
    void SetData(int position, const std::string& nickName, int score);
};

// Registers the menu, settings and profile templates and sets the director's
// main-menu hook.
void RegisterMenuTemplates();
