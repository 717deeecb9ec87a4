#pragma once
// The scripted tutorials of a new player's first battles. At a mission's load
// the controller picks the tutorial record that targets the mission (unless
// the player has won it before or it was played) and runs its script: windows
// that explain, an arrow at the button to press, and waits for the player's
// action. While a script runs, `isTutorialPlaying` changes the battle's rules
// (no opponent unless the script starts it, no garrisons, no pause window, no
// message log, no morale lost for the player's dead, a wider drag range).
// Scripts stop at the mission's unload, leaving no listener or timer behind.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "game/battle/stage/CameraController.h"

namespace Data {
class TutorialItemData;
}
class BoosterPackItemCtrl;
class ItemButtonCtrl;
class SceneItemBaseCtrl;
class SceneItemWalkHelperCtrl;
class TutorialWindowCtrl;
namespace engine {
class Button;
}

class TutorialController : public engine::Component {
public:
    static TutorialController* instance;
    // The ids the scripts are written for.
    static constexpr int kIntro = 112, kDragNDrop = 117, kSwipe = 118, kBooster = 664;
    static constexpr int kRifleman = 56, kMachineGunner = 59, kGranade = 195, kMortar = 644, kAssaultGuy = 705,
                         kReinforcement = 649;

    bool isTutorialPlaying = false;
    // Read by the director after a drag-and-drop drop in mission 2; no script sets it.
    bool dragGranadeStepIsPlaying = false;

    void Awake() override;
    void OnDestroy() override;

    // The director's calls.
    void OnMissionLoaded();
    void OnMissionUnloaded();
    // Ends the lesson that plays as its last step would, without marking it played:
    // its window, hints and listeners go, the battle's controls come back, the
    // garrisons it held back are placed and the opponent joins.
    void SkipTutorial(const std::string& why);
    bool CheckTutorialNeededAndPlay(int mission);
    // Every id counts as played in a development run.
    static bool IsTutorialPlayed(int itemId);

    // The player's actions the scripts wait for.
    void OnDroppedBunchUnits();
    void OnClickUnitActionMoveButton();
    void OnFirstUnitReachedTrench() {}
    void OnAfterDragAndDrop() {}
    // The unit buttons' hints of where to tap.
    void PlayClickRegionTutorialIfNeeded();
    void PlayWaitClickRegionTutorialIfNeeded();
    void StopClickRegionTutorialIfNeeded();
    void StopWaitClickRegionTutorialIfNeeded();

    // Script steps, attached to buttons, events and the tutorial window.
    void OnClickSoldierButtonListener();
    void OnFirstUnitReachedCover(int trench);
    void OnClickGranadeButtonListener();
    void OnClickBoosterButtonListener();
    void OnTapGroundEvent(const CameraController::CameraEvent& e);
    void OnClickArtilleryButtonListener();
    void OnClickOfficerButtonListener();
    void OnClickArtilleryButtonFinalListener();

    // Scripts that no tutorial record names: the artillery lesson, the courage
    // and rage windows, and the older trench-button ending of the intro.
    void PlayArtilleryTutorial();
    void OnSoldierKilledEvent();
    void PlayRagePointsTutorial();
    void OnSelectUnitBunch();
    void OnClickTrenchActionButtonListener();

    // What the scripts did in this process (the run's summary).
    static const std::vector<std::string>& StepLog() { return _stepLog; }
    static const std::vector<int>& StartedIds() { return _startedIds; }
    static const std::vector<int>& MarkedIds() { return _markedIds; }
    static void ClearLog();

    int playingItemId() const { return _playingItemId; }
    // Whether anything of a script is still waiting: its routine, a delayed
    // hint or drop, or a listener on a button, the director, a unit or the window.
    bool HasPendingWork() const;

private:
    void _SetHooks();
    void _ClearHooks();
    void _PlayTutorial(const Data::TutorialItemData& item);
    void _StopTutorial();
    void _ClearLeftovers();
    void _StartScript(engine::Routine routine);
    void _RoutineDone();
    void _EndScript(const std::string& why = {});
    void _Mark(int fallbackId);
    void _Step(const std::string& what);
    void _After(double seconds, std::function<void()> action);
    void _CancelTimers();
    void _RemoveListeners();
    void _RemoveSoldierListener();
    void _RemoveMortarListeners();
    void _RemoveBoosterListeners();
    void _RemoveDropUnitHandler();
    void _RemoveCoverHandler();
    void _RemoveTapListener();
    void _ClearWindowClose();
    void _AddWindowClose(std::function<void()> step);
    void _DropEnemyBunch(int itemId, int lane);
    void _ShowArrow(engine::GameObject* target, float angle, const std::string& what);
    void _HideArrow();
    void _ShowMessage(const std::string& text, float delay);
    void _CloseMessage();

    engine::Routine _Intro();
    engine::Routine _DragNDrop();
    engine::Routine _Swipe();
    engine::Routine _Booster();
    engine::Routine _Artillery();
    engine::Routine _ArtilleryOfficerStep();
    engine::Routine _ArtilleryReadyStep();
    engine::Routine _ArtilleryTapStep();
    engine::Routine _ArtilleryEnd();
    engine::Routine _CourageWindow();
    engine::Routine _RageWindow();
    engine::Routine _WaitHint();
    void _IntroWindowClosed();
    void _DragNDropWindowClosed();
    void _SwipeWindowClosed();

    engine::RoutineHandle _scriptRoutine{}, _hintRoutine{};
    bool _routineDone = false;
    bool _opponentStarted = false;  // by the script, or when it ended
    std::vector<engine::TimerHandle> _timers;
    int _playingItemId = -1;
    std::string _playingEvent;

    engine::Ref<ItemButtonCtrl> _soldierButton, _mortarButton;
    engine::Ref<engine::Button> _artilleryButton, _officerButton;
    int _soldierToken = 0, _mortarClickToken = 0, _mortarDragToken = 0, _artilleryToken = 0, _officerToken = 0;
    std::vector<std::pair<engine::Ref<BoosterPackItemCtrl>, int>> _boosterListeners;
    engine::Ref<SceneItemBaseCtrl> _machineGunGuy;
    int _lastPathwayIndex = 0;
    int _dropUnitToken = 0;
    int _tapToken = 0;
    // The reached-cover handler put on a unit's walk, and what it replaced there.
    engine::Ref<SceneItemBaseCtrl> _coverUnit;
    engine::Ref<SceneItemWalkHelperCtrl> _coverWalk;
    int _coverSerial = 0;
    std::function<void(int)> _coverPrevious;
    bool _coverHooked = false;
    engine::Ref<TutorialWindowCtrl> _window;
    int _windowCloseToken = 0;

    static std::vector<std::string> _stepLog;
    static std::vector<int> _startedIds, _markedIds;
};
