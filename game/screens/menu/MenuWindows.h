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

    bool isInitialized = false;
    engine::Ref<engine::GameObject> RateButton, DiscordButton, ProfilePanel, MenuPanel, UpgradeTroopsButton,
        SettingsPanel, SettingsPanelDevTools;
    engine::Ref<engine::Text> NicknameText, RankLabel, RankText;
    engine::Ref<engine::Toggle> SoundEffectsOnToggle, SoundEffectsOffToggle, MusicOnToggle, MusicOffToggle;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Refresh();
    void ShowMenuPanel();
    void ShowSettingsPanel();
    void RefreshUserProfile();

    void OnClickMissionsButton();
    void OnClickLocationsButton();
    void OnClickCustomBattleButton();
    void OnClickMultiplayerButton();
    void OnClickUpgradeTroopsButton();
    void OnClickTruckButton();
    void OnClickShopButton();
    void OnClickDailyRewardsButton();
    void OnClickProfilePanel();
    void OnClickSettingsButton();
    void OnClickSettingsBackButton();
    void OnClickBackButton() override;
    void OnChangeSoundEffectsToggle();
    void OnChangeMusicToggle();
};

class SettingsWindowCtrl : public ClosableWindowCtrl {
public:
    static SettingsWindowCtrl* instance;
    static inline std::string privacyPolicyUrl = "https://trenchwork.example/privacy";  // a setting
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
    void OnClickRestartButton();
    void OnClickTimeTestButton();
    void OnClickUnlockBomberButton();
    // The seconds of (now - stored "test_time") modulo 10; -1 (logged) for a bad value.
    static int TimeTestSeconds(const std::string& stored, long long nowUnixSeconds);

    void RefreshSoundButtons();
    void RefreshSignInButton();
};

struct LanguageItemButtonOptions : UIBehaviourOptions {
    int languageindex = 0;
};

class LanguageItemButtonCtrl : public UIBehaviour {
public:
    int languageIndex = 0;
    engine::Ref<engine::Text> Text;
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
