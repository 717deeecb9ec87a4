#pragma once
// The one door through which the game opens windows and uses the shared
// interface pieces. Each show operation fills the window's options record with
// its fixed chrome flags and singleton key and hands it to
// WindowController::ShowWindow. A window whose screen is not built yet opens
// as a plain titled stand-in (PlaceholderWindowCtrl), so every call works.
// It also keeps the in-battle message log, the tutorial arrow and drag hint,
// the pop-up, the lookup tables of interface art and the battle's hooks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/Data.h"
#include "game/data/OrderedMap.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
struct Sprite;
}
class SceneItemBaseCtrl;

class UIController : public engine::Component {
public:
    static UIController* instance;

    // Window templates, by name.
    std::string CompanyLogoWindow = "CompanyLogoWindow";
    std::string GameOverlayWindow = "GameOverlayWindow";
    std::string LoadingWindow = "LoadingWindow";
    std::string ResultWindow = "ResultWindow";
    std::string ResultWindowMultiplayer = "ResultWindowMultiplayer";
    std::string MainMenuWindow = "MainMenuWindow";
    std::string MissionsWindow = "MissionsWindow";
    std::string PauseWindow = "PauseWindow";
    std::string BoosterPackPurchaseWindow = "BoosterPackPurchaseWindow";
    std::string TutorialWindow = "TutorialWindow";
    std::string TutorialMessageWindow = "TutorialMessageWindow";
    std::string LocalGameWindow = "LocalGameWindow";
    std::string MessageWindow = "MessageWindow";
    std::string AlertWindow = "AlertWindow";
    std::string SettingsWindow = "SettingsWindow";
    std::string MultiplayerWindow = "MultiplayerWindow";
    std::string FeedbackWindow = "FeedbackWindow";
    std::string ProfileWindow = "ProfileWindow";
    std::string TroopsWindow = "TroopsWindow";
    std::string TroopsWindowMini = "TroopsWindowMini";
    std::string DeckWindow = "DeckWindow";
    std::string TruckWindow = "TruckWindow";
    std::string DailyRewardsWindow = "DailyRewardsWindow";
    std::string MissionLoadingWindow = "MissionLoadingWindow";
    std::string CollectRewardsWindow = "CollectRewardsWindow";
    std::string NewRankWindow = "NewRankWindow";
    std::string RateAppWindow = "RateAppWindow";
    std::string ShareAppWindow = "ShareAppWindow";
    std::string OtherGamesWindow = "OtherGamesWindow";
    std::string adWindow = "adWindow";
    std::string FuelRewardAdWindow = "FuelRewardAdWindow";
    std::string LoginWindow = "LoginWindow";
    std::string ShopWindow = "ShopWindow";
    std::string OverlayMessageWindow = "OverlayMessageWindow";
    std::string PurchaseItemWindow = "PurchaseItemWindow";
    std::string CrateOpenWindow = "CrateOpenWindow";
    std::string PVPWindow = "PVPWindow";
    std::string SocialMediaWindow = "SocialMediaWindow";
    std::string CustomBattleWindow = "CustomBattleWindow";
    std::string MediationDebuggerWindow = "MediationDebuggerWindow";

    // Element templates, by name, and the scene parts they go under.
    std::string MessageLogItem = "MessageLogItem";
    std::string TutorialArrow = "TutorialArrow";
    std::string TutorialDragNDrop = "TutorialDragNDrop";
    std::string PopupComponent = "PopupComponent";
    std::string ResourceItem = "ResourceItem";
    std::string GiftItem = "GiftItem";
    std::string BoosterPackItem = "BoosterPackItem";
    std::string RewardItem = "RewardItem";
    std::string ToolTipComponent = "ToolTipComponent";
    engine::Ref<engine::GameObject> MessageLogContainer;
    engine::Ref<engine::GameObject> PopupOverlay;
    engine::Ref<engine::GameObject> PopupBlocker;

    // Lookup tables.
    struct ArmatureUIPrefab {
        int itemId = -1;
        std::string templateName;
    };
    // Interface pictures, by name. Baked pictures named in `bakedPictures` join
    // the table the first time they are asked for, so start-up loads none.
    std::vector<std::shared_ptr<const engine::Sprite>> sprites;
    std::vector<std::string> bakedPictures;
    std::vector<ArmatureUIPrefab> ArmatureUIPrefabs;  // unit previews
    std::vector<std::string> ShopItemPrefabs;         // shop entry templates, by name
    std::vector<engine::Color> skinColors;            // by Data::SkinColor value
    engine::Color couragePointsColor = engine::Color::White();
    engine::Color ragePointsColor = engine::Color::White();
    engine::Color coinColor = engine::Color::White();
    engine::Color fuelColor = engine::Color::White();
    engine::Color xpColor = engine::Color::White();

    // Scene parts.
    engine::Ref<engine::GameObject> BG;  // the interface background between battles
    engine::Ref<engine::GameObject> Design;
    engine::Ref<engine::GameObject> FPSCounter;
    engine::Ref<engine::GameObject> ConnectionLostComponent;
    engine::Ref<engine::GameObject> SocketConnectionIndicator;

    void Awake() override;
    void OnDestroy() override;
    // The development "A" key: "Please wait..." for 3 s.
    void Update() override;

    // Show operations. Each returns the window, or null when nothing opened.
    ClosableWindowCtrl* ShowOverlayMessageWindow(const std::string& message, float autoCloseTime);
    ClosableWindowCtrl* ShowGameOverlayWindow();
    ClosableWindowCtrl* ShowResultWindow(bool victory);
    ClosableWindowCtrl* ShowMultiplayerResultWindow(bool victory);
    ClosableWindowCtrl* ShowCompanyLogoWindow();
    ClosableWindowCtrl* ShowMainMenuWindow();
    ClosableWindowCtrl* ShowBoosterPackPurchaseWindow(int itemId, std::function<void()> OnSuccess);
    ClosableWindowCtrl* ShowMissionsWindow();  // an open missions window closes first
    ClosableWindowCtrl* ShowCustomBattleWindow();
    ClosableWindowCtrl* ShowLocationsWindow();
    ClosableWindowCtrl* ShowTroopsWindow(const std::string& fromWindow);
    ClosableWindowCtrl* ShowTroopsWindowMini(int itemId);
    ClosableWindowCtrl* ShowDeckWindow(int mission);
    ClosableWindowCtrl* ShowTruckWindow();
    ClosableWindowCtrl* ShowDailyRewardsWindow();
    // shopSets null: the two shop sets 286 and 658; an open shop closes first.
    ClosableWindowCtrl* ShowShopWindow(int shopSetId, const std::vector<int>* shopSets, int itemFilter);
    ClosableWindowCtrl* ShowPauseWindow();  // nothing while a tutorial plays
    ClosableWindowCtrl* ShowTutorialWindow(const std::string& caption, const std::string& description,
                                           const std::string& imageName, bool pauseNeeded);
    // Opens after `delay` seconds of game time.
    void ShowTutorialMessageWindow(const std::string& message, float delay);
    ClosableWindowCtrl* ShowMultiplayerWindow();
    ClosableWindowCtrl* ShowLocalGameWindow();
    ClosableWindowCtrl* ShowMessageWindow(const std::string& message, float time);
    ClosableWindowCtrl* ShowAlertWindow(const std::string& title, const std::string& message,
                                        const std::string& button1String, const std::string& button2String,
                                        std::function<void()> button1Callback, std::function<void()> button2Callback,
                                        bool enableCloseButton);
    ClosableWindowCtrl* ShowSettingsWindow();
    ClosableWindowCtrl* ShowFeedbackWindow();
    ClosableWindowCtrl* ShowProfileWindow();
    ClosableWindowCtrl* ShowMissionLoadingWindow(int mission);
    // credited: the rewards are in the player store already; the window only shows them.
    ClosableWindowCtrl* ShowCollectRewardsWindow(const Data::OrderedMap<int, int>& earnedRewards,
                                                 const Data::OrderedMap<int, int>& earnedGifts, bool credited = false);
    ClosableWindowCtrl* ShowNewRankWindow(int level);
    ClosableWindowCtrl* ShowRateAppWindow();
    ClosableWindowCtrl* ShowShareAppWindow();
    ClosableWindowCtrl* ShowOtherGamesWindow(int otherGameId);
    ClosableWindowCtrl* ShowFuelRewardAdWindow();
    ClosableWindowCtrl* ShowAdWindow(std::function<void()> callback);
    ClosableWindowCtrl* ShowLoginWindow();
    ClosableWindowCtrl* ShowPurchaseItemWindow(int shopItemId);
    ClosableWindowCtrl* ShowCrateOpenWindow(int crateId, int count);
    ClosableWindowCtrl* ShowPVPWindow();
    ClosableWindowCtrl* ShowSocialMediaWindow();
    // The ad mediation layer's state, for developers (over the window below).
    ClosableWindowCtrl* ShowMediationDebuggerWindow();
    // Nothing while a loading window exists (the callback is dropped).
    ClosableWindowCtrl* ShowLoadingWindow(std::function<void()> callback);

    // The screens' own battle hooks (e.g. the battle windows'), which the facade
    // sets while it lives: `wire` on its Awake, `clear` on its OnDestroy. A
    // screen adds its pair with its templates at start-up; a pair is kept once.
    static void AddScreenHooks(void (*wire)(), void (*clear)());

    // Battle hooks.
    void OnMissionLoaded();
    void OnMissionUnloaded();
    void OnUnitReachedTrench(SceneItemBaseCtrl& unit);

    // A line of the in-battle message log (none while a tutorial plays).
    void ShowMessageLog(const std::string& message, engine::Color color, bool topPriority);

    void ShowTutorialArrow(engine::GameObject* target, float angle);
    void HideTutorialArrow();
    void ShowTutorialDragNDrop(engine::GameObject* target);
    void HideTutorialDragNDrop();
    engine::GameObject* tutorialArrowInstance() const { return _tutorialArrowInstance.Get(); }
    engine::GameObject* tutorialDragNDropInstance() const { return _tutorialDragNDropInstance.Get(); }

    // The pop-up: an instance of PopupComponent under PopupOverlay whose
    // element takes `data` through its SetData; HidePopup destroys it.
    void ShowPopup(const UIBehaviourOptions& data);
    void HidePopup();

    std::shared_ptr<const engine::Sprite> GetSpriteByName(const std::string& name);
    const ArmatureUIPrefab* GetArmatureUIPrefabById(int id) const;
    const std::string* GetShopItemPrefabByName(const std::string& name) const;
    engine::Color GetSkinColor(Data::SkinColor skin) const;

    // The battle overlay open now (null between battles).
    ClosableWindowCtrl* overlay() const { return _overlay.Get(); }

private:
    ClosableWindowCtrl* _Show(const std::string& windowPrefab, ClosableWindowOptionsPtr options);
    ClosableWindowCtrl* _ShowSaveProblem();  // progress cannot be kept this run
    template <typename T>
    std::shared_ptr<T> _Options(const char* flags, std::string singleton = {}, std::string title = {});
    engine::Routine _ShowTutorialMessageAfter(std::string message, float delay);
    void _WireHooks();
    void _ShowHint(engine::Ref<engine::GameObject>& instance, const std::string& templ, engine::GameObject* target,
                   float angle);

    engine::Ref<ClosableWindowCtrl> _overlay;
    engine::Ref<ClosableWindowCtrl> _missionsWindow;  // opened by ShowMissionsWindow
    engine::Ref<ClosableWindowCtrl> _shopWindow;
    engine::Ref<engine::GameObject> _tutorialArrowInstance;
    engine::Ref<engine::GameObject> _tutorialDragNDropInstance;
    engine::Ref<engine::GameObject> _popup;
};
