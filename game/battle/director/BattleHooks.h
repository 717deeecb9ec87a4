#pragma once
// Calls from the battle into the interface (UIController, the battle overlay,
// tutorials, analytics, the main menu) before those exist. Each hook does
// nothing until the subsystem that owns it sets it; the battle calls them
// through the helpers below so a missing one is simply skipped.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "game/data/OrderedMap.h"

class SceneItemBaseCtrl;
namespace engine {
class GameObject;
}

struct BattleHooks {
    using Rewards = Data::OrderedMap<int, int>;

    // UIController
    std::function<void()> showMainMenuWindow;
    // The loading window calls SceneController::OnMissionLoaded when its loading
    // ends; without a window the director starts the battle at once.
    std::function<void(int mission)> showMissionLoadingWindow;
    std::function<void(bool victory)> showResultWindow;
    std::function<void(int shopId)> showShopWindow;
    std::function<void(const std::string& text, float seconds)> showMessageWindow;
    std::function<void(const std::string& text, engine::Color color, bool topPriority)> showMessageLog;
    std::function<void(int rank)> showNewRankWindow;
    // credited: the rewards are in the player store already; the window only shows them.
    std::function<void(const Rewards& rewards, const Rewards& gifts, bool credited)> showCollectRewardsWindow;
    std::function<void(int crateId, int count)> showCrateOpenWindow;
    std::function<void()> uiOnMissionLoaded;
    std::function<void()> uiOnMissionUnloaded;
    std::function<void(SceneItemBaseCtrl& unit)> uiOnUnitReachedTrench;
    std::function<void()> refreshMainMenu;

    // The battle overlay (GameOverlayWindowCtrl); `overlayExists` answers
    // whether it is open, the others are called only then.
    std::function<bool()> overlayExists;
    std::function<void()> overlayRefreshMorale;
    std::function<void()> overlayRefreshItemButtons;
    std::function<void(const std::string& text, engine::Color color, float seconds)> overlayShowInstantMessage;
    std::function<void(SceneItemBaseCtrl& unit)> overlayOnUnitKilled;
    std::function<void()> overlayClose;
    // The deployment's calls: a unit button's cool-down after a drop, the
    // drag-and-drop crosshair, and a squad chosen on the field.
    std::function<void(int itemId)> overlayStartUnitButtonCooldown;
    std::function<void(bool show, engine::Vector3 point, bool allowed)> overlayShowTargetItem;
    std::function<void()> overlayOnSelectUnitBunch;
    // The tap point of a money-bonus box (its object; the box destroys it when it goes).
    std::function<engine::GameObject*(SceneItemBaseCtrl& unit)> overlayCreateMoneyBonusItemTapPoint;
    // The tap region over a deployed soldier of a squad: a tap selects the squad.
    std::function<void(SceneItemBaseCtrl& unit)> overlayCreateSceneItemTapRegion;
    std::function<void()> overlayRefreshTrenchActionButtons;
    std::function<void(int pathwayIndex, int trenchIndex)> overlayHideTrenchActionButton;
    std::function<void()> overlayOnUpdateScenePan;
    // The boss health bar (BossHealthComponentCtrl::SetData, then Refresh on each hit).
    std::function<void(SceneItemBaseCtrl& boss)> overlayBindBossHealthBar;
    std::function<void()> overlayRefreshBossHealthBar;
    // The time-out overlay, the boss scope of a linked boss, a unit's dialogue bubble.
    std::function<void()> overlayOnTimeout;
    std::function<void()> overlayShowBossScope;
    std::function<void(SceneItemBaseCtrl& unit)> overlayShowDialogue;
    // Special actions: the artillery and aircraft modes (the range circle follows
    // the artillery officer) and the booster slots.
    std::function<void()> overlayOnArtilleryMode, overlayOnExitArtilleryMode;
    std::function<void()> overlayOnAircraftMode, overlayOnExitAircraftMode;
    std::function<void()> overlayResetArtilleryRangeCirclePosition;
    std::function<void()> overlayRefreshBoosterPackButtons;

    // TutorialController
    std::function<bool(int tutorialId)> isTutorialPlayed;  // unset: the player store's mark
    std::function<bool()> isTutorialPlaying;
    std::function<void()> tutorialOnMissionLoaded;
    std::function<void()> tutorialOnMissionUnloaded;
    // The player's steps that a running script waits for: a ground tap that
    // dropped a squad (mission 1), a move button, and the unit buttons' hints
    // of where to tap (shown when a button is pressed, hidden after a drop).
    std::function<void()> tutorialOnDroppedBunchUnits;
    std::function<void()> tutorialOnClickUnitActionMoveButton;
    std::function<void()> tutorialPlayClickRegionHints;
    std::function<void()> tutorialStopClickRegionHints;
    // A script's `deploy` line skips the lesson it finds playing.
    std::function<void(const std::string& why)> tutorialSkip;

    std::function<void(int id)> showOtherGamesWindow;

    // MultiplayerController: room actions of the peer (a token to remove the
    // handler again) and the messages the stage's helper sends.
    std::function<int(std::function<void(const nlohmann::ordered_json& data)> handler)> multiplayerAddRoomActionHandler;
    std::function<void(int token)> multiplayerRemoveRoomActionHandler;
    std::function<void(const std::string& actionName, const nlohmann::ordered_json& data, bool isReliable)>
        multiplayerEmitEvent;
    // The player's gas started in a battle against the computer player: its bot needs its masks.
    std::function<void()> multiplayerUserGasAttack;

    // AnalyticsController::Track
    std::function<void(const std::string& event)> track;

    static BattleHooks& Get();
    static void Reset() { Get() = BattleHooks{}; }

    bool OverlayExists() const { return overlayExists && overlayExists(); }
    bool TutorialPlaying() const { return isTutorialPlaying && isTutorialPlaying(); }
};

inline BattleHooks& BattleHooks::Get() {
    static BattleHooks hooks;
    return hooks;
}

// Calls a hook when it is set.
template <typename F, typename... A>
inline void CallHook(const F& hook, A&&... args) {
    if (hook) hook(std::forward<A>(args)...);
}
// Calls an overlay hook only while the overlay exists.
template <typename F, typename... A>
inline void CallOverlay(const F& hook, A&&... args) {
    if (hook && BattleHooks::Get().OverlayExists()) hook(std::forward<A>(args)...);
}
