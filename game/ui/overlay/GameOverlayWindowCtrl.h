#pragma once
// The battle overlay: the window over the battlefield while a mission runs.
// The unit buttons at the bottom, the booster slots, both morale bars, the
// intel panel with the selected squad's move and grenade buttons, the
// artillery crosshair and range circle, the instant message line, the boss
// bar, dialogue bubbles, the time-out overlay, pause, the development finish
// button and the courage-for-an-ad button. The battle director reaches it
// through BattleHooks, which the overlay sets while it is open.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "game/ui/overlay/TrenchActionButtonCtrl.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

namespace Data {
class SceneItemData;
}
namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine
class BoosterPackItemCtrl;
class BossHealthComponentCtrl;
class ItemButtonCtrl;
class MoneyBonusItemTapPointCtrl;
class SceneItemTapRegionCtrl;
class ProgressPanelCtrl;
class SceneItemBaseCtrl;
class StageItemDragComponentCtrl;

struct GameOverlayWindowOptions : ClosableWindowOptions {};

class GameOverlayWindowCtrl : public ClosableWindowCtrl {
public:
    static constexpr const char* kTemplate = "GameOverlayWindow";
    static constexpr const char* kItemButtonTemplate = "ItemButton";
    static constexpr const char* kBoosterPackItemTemplate = "BoosterPackItem";
    static constexpr const char* kDialogueTemplate = "DialogueComponent";
    static constexpr const char* kMessageLogItemTemplate = "MessageLogItem";
    static constexpr const char* kStageItemDragComponentTemplate = "StageItemDragComponent";
    static GameOverlayWindowCtrl* instance;

    static constexpr float kCourageAdCooldown = 10;
    // The tutorial hints (drag hint and arrow) on an overlay element; by
    // default the facade's, unset: none is shown.
    struct TutorialHints {
        std::function<void(engine::GameObject* on)> showDragHint;
        std::function<void()> hideDragHint;
        std::function<void(engine::GameObject* on, float angle)> showArrow;
        std::function<void()> hideArrow;
    };
    static TutorialHints tutorialHints;

    // Layers.
    engine::Ref<engine::GameObject> TopContainer, MiddleContainer, BottomContainer, BottomContainerForCustomBattle,
        TrenchActionButtonsContainer, DialogueComponentsContainer, ActionButtons;
    // Panels and buttons.
    engine::Ref<engine::GameObject> FinishButton, CustomBattlePlayButton, MessagePanel, PauseButton, ClickRegion,
        RealPlayerIndicator, BoosterPacksPanel, ActivedBoosterPacksPanel, BossScope, SniperEnemyIndicator,
        SniperUserIndicator, MultiplayerComponents, UserComponent, EnemyComponent, TimeoutCatastropheOverlay,
        CourageResourcePanel, CoinResourcePanel;
    // Leaving a game on the local network (it has no pause: the other side plays on).
    engine::Ref<engine::GameObject> ExitGameButton;
    // The names on the two player plates of a game on the local network.
    engine::Ref<engine::Text> UserComponentText, EnemyComponentText;
    // The special actions (masks, artillery, aircraft) and the button that leaves a mode.
    engine::Ref<engine::GameObject> SpecialItemButtons, SpecialItemModeExitButton;
    // One special-action button: its look follows whether the action can be paid and used now.
    struct SpecialButton {
        int itemId = -1;
        engine::Ref<engine::GameObject> button;
        engine::Ref<engine::CanvasGroup> group;  // half transparent while the action cannot be used
        engine::Ref<engine::Text> price;         // the rage it costs; red while it cannot be paid
    };
    std::vector<SpecialButton> specialButtons;
    engine::Ref<BossHealthComponentCtrl> BossHealthComponent;
    // Squad actions.
    engine::Ref<engine::CanvasGroup> UnitActionMoveButton, UnitActionGranadeButton;
    engine::Ref<engine::UiImage> UnitActionGranadeProgressFiller;
    engine::Ref<engine::Text> IntelMessageHeadingText, IntelMessageDescriptionText;
    // Artillery.
    engine::Ref<engine::RectTransform> RangeCircle, TargetItem;
    engine::Ref<engine::UiImage> TargetItemImage;
    // Messages and morale.
    engine::Ref<engine::Text> InstantMessageText;
    engine::Ref<ProgressPanelCtrl> MoraleProgressBarUser, MoraleProgressBarEnemy;
    // Courage for an ad.
    engine::Ref<engine::GameObject> CouragePointsByRewardedAdButton;
    engine::Ref<engine::UiImage> CouragePointsAdFiller;
    engine::Ref<engine::GameObject> CouragePointsAdFillerUIShiny;
    engine::Ref<engine::Text> CouragePointsByRewardedAdCountText;

    int totalMorale = 0;
    TrenchActionButtons trenchActionButtons;
    std::vector<engine::Ref<BoosterPackItemCtrl>> BoosterPackItems;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Close() override;

    void OnMissionLoaded();
    void RefreshMorale();
    void RefreshItemButtons();
    void RefreshIntelPanel();
    ItemButtonCtrl* GetItemButton(int itemId) const;
    const std::vector<engine::Ref<ItemButtonCtrl>>& itemButtons() const { return _itemButtons; }
    void DeactivateAllItemButtons(ItemButtonCtrl* filter);
    void StartProgressForAllItemButtons();
    void LoadForTutorialSoldiersStep1();
    void ShowAll(bool isTrue);
    void ShowBottomContainer(bool isTrue);
    void ShowClickRegion();
    void HideClickRegion();
    void ShowMoneyResourcePanel(bool isTrue);
    void ShowCoinResourcePanel(bool isTrue);
    void ReadyDragAndDropUnit(int itemId);
    void OnClickItemButton(ItemButtonCtrl& button);
    void OnClickSpecialItemButton(int itemId);
    void OnSelectUnitBunch() { RefreshIntelPanel(); }
    void OnSelectItemButton() { RefreshIntelPanel(); }
    void OnUnitKilled() { RefreshIntelPanel(); }
    void OnArtilleryMode();
    void OnExitArtilleryMode();
    void OnAircraftMode();
    void OnExitAircraftMode();
    void OnClickSpecialItemModeExitButton();
    // A special-action button: masks, the artillery mode or the aircraft mode.
    void OnClickSpecialActionButton(int itemId);
    // Whether a special action can be used now: the war is on, its price can be
    // paid, what it needs is on the field (an officer for the artillery) and it
    // is not already running.
    static bool IsSpecialItemAvailable(int itemId);
    // The same, for a record already looked up.
    static bool IsSpecialItemAvailable(const Data::SceneItemData& record);
    // Prices and states of the special-action buttons.
    void RefreshSpecialButtons();
    // The band a lane's soldiers and trenches take on the screen (screen
    // pixels), from the lane's start to its end; false without a stage.
    static bool LaneScreenRect(int lane, engine::Rect& out);
    void ShowTargetItem(bool isTrue, engine::Vector3 targettedPosition, bool allowedTargetItemPosition);
    void OnUpdateScenePan();
    void ShowInstantMessage(const std::string& message, float time, engine::Color color);
    void OnTimeout();
    void ShowDialogue(SceneItemBaseCtrl& target);
    void ShowBossScope();
    void ShowBossScope(bool isTrue);
    void RefreshBoosterPackButtons();
    // The trench action buttons of the three lanes.
    void InitTrenchActionButtons() { trenchActionButtons.InitTrenchActionButtons(); }
    void ShowTrenchActionButton(int pathIndex, int trenchIndex);
    TrenchActionButtonCtrl* GetTrenchActionButton(int pathIndex, int trenchIndex) const {
        return trenchActionButtons.GetTrenchActionButton(pathIndex, trenchIndex);
    }
    void HideTrenchActionButton(int pathIndex, int trenchIndex) {
        trenchActionButtons.HideTrenchActionButton(pathIndex, trenchIndex);
    }
    void RefreshTreanchActionButtons() { trenchActionButtons.RefreshTreanchActionButtons(); }
    void ResetTrenchActionButtonPositions() { trenchActionButtons.ResetTrenchActionButtonPositions(); }
    // The player's troops in that trench leave it and advance.
    void OnClickTrenchActionButton(int pathIndex, int trenchIndex);
    // The tap point over a money-bonus box, under MiddleContainer.
    MoneyBonusItemTapPointCtrl* CreateMoneyBonusItemTapPoint(SceneItemBaseCtrl& box);
    // A tap region over a squad's soldier (it goes when the soldier does).
    SceneItemTapRegionCtrl* CreateSceneItemTapRegion(SceneItemBaseCtrl& unit);
    void RefreshBoosterPackItemsCount();
    // The battle's cool-down of a unit after it was deployed.
    void StartUnitButtonCooldown(int itemId);
    void ResetArtilleryTargetItemPosition();
    void ResetArtilleryRangeCirclePosition();
    // Left as no-ops in this game.
    void ShowTutorialScope(bool) {}
    void ShowRagePointsResourcePanel(bool) {}
    void InitBoosterPackButtons() {}
    void ResetRangeCirclePosition() {}
    void ResetActionButtonsPosition() {}

    // Button handlers.
    void OnClickPauseButton();
    void OnClickExitGameButton();
    void OnClickFinishButton();
    void OnClickUnitActionMoveButton();
    void OnClickUnitActionGranadeButton();
    void OnCLickCouragePointsByRewardedAdButton();
    // The leave dialog ("Leave Game?"); its "Yes" ends the game for this side.
    void OnClickLeaveGameYes();

    // The custom battle's editing layer (OverlayCustomBattle.cpp): a row of
    // placeable items, drag handles over trenches and placed units, and a play
    // button. Opening the overlay hides it; no battle shows it.
    engine::Ref<engine::GameObject> CustomBattleItemButtonsRow;  // under BottomContainerForCustomBattle
    void LoadItemButtonsForCustomBattle();
    SceneItemBaseCtrl* AddSceneItemForCustomBattle(int itemId);
    StageItemDragComponentCtrl* CreateTrenchDragComponentItem(int trenchIndex);
    StageItemDragComponentCtrl* CreateTrenchDragComponentItem(SceneItemBaseCtrl& inst);
    void OnClickCustomBattlePlayButton() { StartCutomBattleWar(); }
    void StartCutomBattleWar();
    // Shows the layer with a handle over every trench of the field (the
    // development action "custom_editor").
    void ShowCustomBattleEditor();
    const std::vector<engine::Ref<StageItemDragComponentCtrl>>& stageItemDragComponents() const {
        return _stageItemDragComponents;
    }

    // Read by tests.
    engine::Vector3 targetItemTargettedPosition() const { return _targetItemTargettedPosition; }
    bool granadeProgressStarted() const { return _granadeProgressStarted; }
    bool courageAdProgressStarted() const { return _couragePointsByRewardedAdProgressStarted; }
    bool listensForEnemyDrop() const { return _dropEnemyToken != 0; }
    int panUpdates() const { return _panUpdates; }

private:
    void _LoadItemButtons();
    void _LoadBoosterPackButtons();
    void _StartGranadeProgress(float remaining);
    void _StopGranadeProgress();
    void _StartCourageAdProgress();
    void _SetHooks();
    // Fits the lesson's tap area over the three lanes.
    void _FitClickRegion();
    void _ClearHooks();
    void _StopListening();
    // A world point in MiddleContainer's local coordinates (through the main camera).
    bool _WorldToMiddle(engine::Vector3 world, engine::Vector2& local) const;

    std::vector<engine::Ref<ItemButtonCtrl>> _itemButtons;
    std::vector<engine::Ref<StageItemDragComponentCtrl>> _stageItemDragComponents;
    engine::TimerHandle _instantMessageTimer{}, bossScopeTimer{};
    engine::Vector3 _targetItemTargettedPosition{};
    bool _granadeProgressStarted = false;
    double _granadeProgressStartTime = 0;
    float _granadeProgressDuration = 0;
    bool _couragePointsByRewardedAdProgressStarted = false;
    double _couragePointsByRewardedAdProgressStartedTime = 0;
    float _couragePointsByRewardedAdProgressTotalTime = kCourageAdCooldown;
    int _panToken = 0;
    int _dropEnemyToken = 0;
    int _panUpdates = 0;
    engine::Ref<ClosableWindowCtrl> _leaveDialog;
};
