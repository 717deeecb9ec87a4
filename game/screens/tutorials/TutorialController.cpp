/*
 * Runs the battle lessons as coroutines joined by one-shot listeners. A loaded campaign mission
 * selects a tutorial record, _PlayTutorial starts the script its event name stands for, and the
 * script waits, shows a window or arrow and returns; a window close, a click or a dropped squad
 * then brings the next step. _Mark stores the lesson as played and _EndScript gives the battle
 * back to the opponent. _scriptRoutine holds the one script still waiting, while _playingItemId
 * and _playingEvent name the current record. BattleHooks carries the battle's calls in, and
 * _ClearLeftovers withdraws what a lesson left waiting.
 */
#include "game/screens/tutorials/TutorialController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/opponent/AIController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/data/TutorialItemData.h"
#include "game/screens/tutorials/TutorialWindowCtrl.h"
#include "game/storage/LocalStore.h"
#include "game/ui/overlay/BoosterPackItemCtrl.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/ItemButtonCtrl.h"
#include "game/ui/overlay/TrenchActionButtonCtrl.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

TutorialController* TutorialController::instance = nullptr;
// The logs are static, so they outlive a controller and go on growing across battles until
// ClearLog empties them.
std::vector<std::string> TutorialController::_stepLog;
std::vector<int> TutorialController::_startedIds, TutorialController::_markedIds;

namespace {

SceneController* Director() { return SceneController::instance; }
StageItemBaseCtrl* Stage() { return Director() ? Director()->stage() : nullptr; }
// The battle overlay, only while it is open.
GameOverlayWindowCtrl* Overlay() {
    return BattleHooks::Get().OverlayExists() ? GameOverlayWindowCtrl::instance : nullptr;
}
UIController* Facade() { return UIController::instance; }
Scheduler* Timers() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->scheduler() : nullptr;
}
// An unknown item costs 0, so a script that grants points by price then grants none.
int CostOf(int itemId) {
    const Data::SceneItemData* rec = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    return rec ? rec->cost.cost : 0;
}
TutorialWindowCtrl* ShowWindow(const std::string& caption, const std::string& description, const std::string& image,
                               bool pause) {
    if (UIController* ui = Facade()) ui->ShowTutorialWindow(caption, description, image, pause);
    // Can be null. Scripts keep the result in _window, and _AddWindowClose ends the lesson when
    // there is none.
    return TutorialWindowCtrl::instance;
}
// One enemy at the enemy end of the stage, walking; half health when asked.
void DropWalkingEnemy(int itemId, bool halfHealth) {
    SceneController* director = Director();
    SceneItemBaseCtrl* u = director ? director->DropEnemy(itemId) : nullptr;
    if (!u) return;
    if (u->WalkHelper) u->WalkHelper->StartWalk();
    if (halfHealth) u->healthPoints = u->healthPoints / 2;
}
// A button found by its name under the overlay's unit row (the older layout),
// else anywhere in the overlay.
Button* OverlayButton(const std::string& name) {
    GameOverlayWindowCtrl* overlay = Overlay();
    if (!overlay) return nullptr;
    GameObject* found = overlay->BottomContainer ? overlay->BottomContainer->Find(name) : nullptr;
    if (!found) found = overlay->gameObject()->Find(name);
    if (!found) return nullptr;
    // The named object may be the button itself or only a holder; in the second case the first
    // button beneath it is taken.
    if (auto* b = found->GetComponent<Button>()) return b;
    auto buttons = found->GetComponentsInChildren<Button>();
    return buttons.empty() ? nullptr : buttons.front();
}
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// ---- Life cycle ----

void TutorialController::Awake() {
    instance = this;
    isTutorialPlaying = false;
    _SetHooks();
}

void TutorialController::OnDestroy() {
    _CancelTimers();
    _RemoveListeners();
    // Only the current instance takes the hooks down. When a newer controller has already put
    // itself in `instance`, the hooks serve that one and must stay.
    if (instance == this) {
        _ClearHooks();
        instance = nullptr;
    }
}

// The lambdas capture nothing and look up `instance` at each call, so they follow whichever
// controller is current. isTutorialPlayed calls a static method and needs no instance at all. A
// hook added here also has to be reset in _ClearHooks.
void TutorialController::_SetHooks() {
    BattleHooks& h = BattleHooks::Get();
    h.isTutorialPlayed = [](int id) { return IsTutorialPlayed(id); };
    h.isTutorialPlaying = [] { return instance && instance->isTutorialPlaying; };
    h.tutorialOnMissionLoaded = [] {
        if (instance) instance->OnMissionLoaded();
    };
    h.tutorialOnMissionUnloaded = [] {
        if (instance) instance->OnMissionUnloaded();
    };
    h.tutorialOnDroppedBunchUnits = [] {
        if (instance) instance->OnDroppedBunchUnits();
    };
    h.tutorialOnClickUnitActionMoveButton = [] {
        if (instance) instance->OnClickUnitActionMoveButton();
    };
    h.tutorialPlayClickRegionHints = [] {
        if (!instance) return;
        instance->PlayClickRegionTutorialIfNeeded();
        instance->PlayWaitClickRegionTutorialIfNeeded();
    };
    h.tutorialStopClickRegionHints = [] {
        if (!instance) return;
        instance->StopClickRegionTutorialIfNeeded();
        instance->StopWaitClickRegionTutorialIfNeeded();
    };
    h.tutorialSkip = [](const std::string& why) {
        if (instance) instance->SkipTutorial(why);
    };
}

void TutorialController::_ClearHooks() {
    BattleHooks& h = BattleHooks::Get();
    h.isTutorialPlayed = nullptr;
    h.isTutorialPlaying = nullptr;
    h.tutorialOnMissionLoaded = nullptr;
    h.tutorialOnMissionUnloaded = nullptr;
    h.tutorialOnDroppedBunchUnits = nullptr;
    h.tutorialOnClickUnitActionMoveButton = nullptr;
    h.tutorialPlayClickRegionHints = nullptr;
    h.tutorialStopClickRegionHints = nullptr;
    h.tutorialSkip = nullptr;
}

void TutorialController::OnMissionLoaded() {
    SceneController* director = Director();
    // Tutorials guide the campaign; a boss or custom battle's number is no campaign mission.
    if (!director || director->currentMissionType != Data::MissionType::CAMPAIGN) return;
    CheckTutorialNeededAndPlay(director->currentMission);
}

void TutorialController::OnMissionUnloaded() {
    // Read before _StopTutorial, which clears both values. The id is likewise reset only after the
    // log line has used it.
    const bool wasPlaying = isTutorialPlaying || _scriptRoutine;
    _StopTutorial();
    _ClearLeftovers();
    if (wasPlaying) _Step(std::to_string(_playingItemId) + " stopped at unload");
    _playingItemId = -1;
    _playingEvent.clear();
}

// What a script left waiting: delayed drops, the delayed hint, every listener,
// the window it opened (closing it ends the pause it holds).
void TutorialController::_ClearLeftovers() {
    _CancelTimers();
    StopWaitClickRegionTutorialIfNeeded();
    // Has to run before the window is closed below: it clears the window's OnClose, and otherwise
    // Close() could run the lesson's next step in the middle of the clean-up.
    _RemoveListeners();
    _CloseMessage();
    _HideArrow();
    if (TutorialWindowCtrl* w = _window.Get(); w && w->IsActive() && !w->isClosing) w->Close();
    _window.Reset();
}

// Ends the running lesson early and puts the overlay back, whatever the script had hidden. It does
// not call _Mark, so a skipped lesson is not stored as played. Does nothing when no lesson is
// playing.
void TutorialController::SkipTutorial(const std::string& why) {
    if (!isTutorialPlaying) return;
    const bool swipe = _playingEvent == "TUTORIAL_SWIPE";
    _ClearLeftovers();
    if (GameOverlayWindowCtrl* overlay = Overlay()) {
        overlay->ShowTutorialScope(false);
        overlay->ShowBottomContainer(true);
        overlay->ShowAll(true);
    }
    // The swipe lesson holds the garrisons back until its card closes.
    if (swipe)
        if (StageItemBaseCtrl* stage = Stage()) stage->InitUnits();
    _EndScript("skipped: " + why);
}

bool TutorialController::IsTutorialPlayed(int itemId) {
    // In the development environment each tutorial counts as played, so a mission load starts
    // none.
    if (BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT) return true;
    return LocalStore::instance && LocalStore::instance->IsTutorialPlayed(itemId);
}

bool TutorialController::CheckTutorialNeededAndPlay(int mission) {
    LocalStore* store = LocalStore::instance;
    // A mission already won needs no lesson. With 3 wins, mission 3 is turned away here and
    // mission 4 goes on to the record lookup.
    if (store && store->GetWins(int(Data::LocationType::LOCATION_1)) >= mission) return false;
    const Data::TutorialItemData* item = Items::instance ? Items::instance->GetTutorialItem(mission) : nullptr;
    if (!item || IsTutorialPlayed(item->itemId)) return false;
    _PlayTutorial(*item);
    // Not simply true: a record whose event name fits no script has already been ended inside
    // _PlayTutorial.
    return isTutorialPlaying;
}

void TutorialController::_PlayTutorial(const Data::TutorialItemData& item) {
    // All state is set before a script starts, because _StartScript runs it at once up to its
    // first wait, and the steps and log lines rely on the id and event.
    _opponentStarted = false;
    _playingItemId = item.itemId;
    _playingEvent = item.eventName;
    isTutorialPlaying = true;
    _startedIds.push_back(item.itemId);
    _Step(std::to_string(item.itemId) + " started " + item.eventName);
    SceneController* director = Director();
    if (item.eventName == "TUTORIAL_INTRO") {
        if (director) director->SetMoraleEnemy(5);
        _StartScript(_Intro());
    } else if (item.eventName == "TUTORIAL_DRAG_N_DROP") {
        _StartScript(_DragNDrop());
    } else if (item.eventName == "TUTORIAL_SWIPE") {
        if (director) director->SetMoraleEnemy(10);
        _StartScript(_Swipe());
    } else if (item.eventName == "TUTORIAL_BOOSTER") {
        _StartScript(_Booster());
    } else {
        // A record naming no script would hold the battle under the tutorial rules for good.
        Log::Warning("Tutorial " + std::to_string(item.itemId) + " names no script (" + Quoted(item.eventName) +
                     "); the battle goes on without it");
        _EndScript("no script");
    }
}

// Clears the playing flag and stops a waiting script, but leaves timers and listeners alone. That
// lets a finished lesson still send its delayed enemy squad; _ClearLeftovers is what cancels
// those.
void TutorialController::_StopTutorial() {
    isTutorialPlaying = false;
    if (_scriptRoutine) StopRoutine(_scriptRoutine);
    _scriptRoutine = {};
}

void TutorialController::_StartScript(Routine routine) {
    if (_scriptRoutine) StopRoutine(_scriptRoutine);
    _scriptRoutine = {};
    // A script runs at once up to its first wait; one that is done by then leaves no handle.
    _routineDone = false;
    // _Artillery has no wait and calls _RoutineDone during this very call, so the returned handle
    // is dropped. _Intro stops at its 1.5 second wait, leaves _routineDone false, and its handle
    // is kept until it calls _RoutineDone itself.
    const RoutineHandle handle = StartRoutine(std::move(routine));
    if (!_routineDone) _scriptRoutine = handle;
}

// Each script calls this after its last co_await, or at its start when it has none. A wait added
// after the call could no longer be stopped by _StopTutorial, since the handle is gone by then.
void TutorialController::_RoutineDone() {
    // From here the routine only finishes: ending the script must not stop it under its own feet.
    _routineDone = true;
    _scriptRoutine = {};
}

void TutorialController::_EndScript(const std::string& why) {
    _Step(std::to_string(_playingItemId) + " ended" + (why.empty() ? std::string() : " (" + why + ")"));
    _StopTutorial();
    // The opponent sat out the lesson; the battle that follows is fought (and can be won).
    SceneController* director = Director();
    // _opponentStarted keeps the opponent from being started twice. The booster lesson sets it
    // when it starts the opponent itself, so its end passes by here. Outside a running war nothing
    // is started either.
    if (!_opponentStarted && director && director->warStarted && !director->warEnded && AIController::instance) {
        _opponentStarted = true;
        AIController::instance->OnMissionLoaded(false);
    }
}

void TutorialController::_Mark(int fallbackId) {
    // Each record marks its own id (the script's usual id when no record started it).
    const int id = _playingItemId > 0 ? _playingItemId : fallbackId;
    if (LocalStore::instance) LocalStore::instance->MarkTutorialAsPlayed(id);
    _markedIds.push_back(id);
    _Step(std::to_string(id) + " marked played");
}

void TutorialController::_Step(const std::string& what) {
    // The kept log stops at 500 entries; later steps still reach the debug log.
    if (_stepLog.size() < 500) _stepLog.push_back(what);
    Log::Debug("Tutorial: " + what);
}

void TutorialController::ClearLog() {
    _stepLog.clear();
    _startedIds.clear();
    _markedIds.clear();
}

void TutorialController::_After(double seconds, std::function<void()> action) {
    Scheduler* s = Timers();
    // Without an engine the action is dropped, not run at once.
    if (!s) return;
    // Game time, owned by the controller; an unload cancels them.
    _timers.push_back(s->AddTimer(seconds, std::move(action), false, gameObject()));
}

// Handles of timers that have already fired stay in the list until this call, which is why
// HasPendingWork asks the scheduler about each one instead of testing whether the list is empty.
void TutorialController::_CancelTimers() {
    if (Scheduler* s = Timers())
        for (TimerHandle t : _timers) s->CancelTimer(t);
    _timers.clear();
}

bool TutorialController::HasPendingWork() const {
    Scheduler* s = Timers();
    const bool timers =
        s && std::any_of(_timers.begin(), _timers.end(), [s](TimerHandle t) { return s->IsTimerPending(t); });
    return timers || _scriptRoutine || _hintRoutine || _soldierToken || _mortarClickToken || _mortarDragToken ||
           !_boosterListeners.empty() || _dropUnitToken || _tapToken || _coverHooked || _windowCloseToken ||
           _artilleryToken || _officerToken || isTutorialPlaying;
}

// ---- Listeners ----

void TutorialController::_RemoveListeners() {
    _RemoveSoldierListener();
    _RemoveMortarListeners();
    _RemoveBoosterListeners();
    _RemoveDropUnitHandler();
    _RemoveCoverHandler();
    _RemoveTapListener();
    _ClearWindowClose();
    // The token says that a listener was added, the reference that the button can still be
    // reached; removal needs both, while the fields are reset in either case.
    if (_artilleryToken && _artilleryButton) _artilleryButton->onClick.Remove(_artilleryToken);
    if (_officerToken && _officerButton) _officerButton->onClick.Remove(_officerToken);
    _artilleryToken = _officerToken = 0;
    _artilleryButton.Reset();
    _officerButton.Reset();
    _machineGunGuy.Reset();
}

void TutorialController::_RemoveSoldierListener() {
    if (_soldierToken && _soldierButton) _soldierButton->OnClick.Remove(_soldierToken);
    _soldierToken = 0;
    _soldierButton.Reset();
}

// Click and drag are two separate events on one button, so each has its own token, and both go
// together.
void TutorialController::_RemoveMortarListeners() {
    if (ItemButtonCtrl* b = _mortarButton.Get()) {
        if (_mortarClickToken) b->OnClick.Remove(_mortarClickToken);
        if (_mortarDragToken) b->OnStartDrag.Remove(_mortarDragToken);
    }
    _mortarClickToken = _mortarDragToken = 0;
    _mortarButton.Reset();
}

void TutorialController::_RemoveBoosterListeners() {
    // Tokens belong to the slot that issued them, so they are stored in pairs and each is handed
    // back to its own slot.
    for (auto& [slot, token] : _boosterListeners)
        if (slot) slot->OnClick.Remove(token);
    _boosterListeners.clear();
}

void TutorialController::_RemoveDropUnitHandler() {
    if (_dropUnitToken)
        if (SceneController* director = Director()) director->OnDropUnit.Remove(_dropUnitToken);
    _dropUnitToken = 0;
}

void TutorialController::_RemoveCoverHandler() {
    // Off the unit it was put on (not whichever unit dropped last), unless that
    // unit's object already serves another unit with its own handler.
    SceneItemBaseCtrl* unit = _coverUnit.Get();
    SceneItemWalkHelperCtrl* walk = _coverWalk.Get();
    // If the hook was put on at serial 7 and the object now reports 8, it has been reused, and
    // restoring the saved handler would overwrite the new unit's own.
    if (_coverHooked && unit && walk && unit->useSerial() == _coverSerial) walk->OnReachedCover = _coverPrevious;
    _coverHooked = false;
    _coverPrevious = nullptr;
    _coverUnit.Reset();
    _coverWalk.Reset();
}

void TutorialController::_RemoveTapListener() {
    if (_tapToken)
        if (CameraController* camera = CameraController::instance) camera->OnTapGround.Remove(_tapToken);
    _tapToken = 0;
}

// Empties the window's whole OnClose list, not just the entry behind _windowCloseToken. The token
// serves only as a sign of pending work.
void TutorialController::_ClearWindowClose() {
    if (TutorialWindowCtrl* w = _window.Get()) w->OnClose.Clear();
    _windowCloseToken = 0;
}

// Expects _window to be set by the caller. With no window there is no close event to wait for, so
// the lesson ends here instead of staying in the playing state.
void TutorialController::_AddWindowClose(std::function<void()> step) {
    TutorialWindowCtrl* w = _window.Get();
    if (!w) {
        Log::Warning("Tutorial " + std::to_string(_playingItemId) + ": no tutorial window; the script ends");
        _EndScript("no window");
        return;
    }
    _windowCloseToken = w->OnClose.Add(std::move(step));
}

void TutorialController::_DropEnemyBunch(int itemId, int lane) {
    if (SceneController* director = Director()) director->DropBunchEnemy(itemId, std::string(), lane);
}

void TutorialController::_ShowArrow(GameObject* target, float angle, const std::string& what) {
    if (UIController* ui = Facade()) ui->ShowTutorialArrow(target, angle);
    _Step(std::to_string(_playingItemId) + " arrow at " + what);
}

void TutorialController::_HideArrow() {
    if (UIController* ui = Facade()) ui->HideTutorialArrow();
}

void TutorialController::_ShowMessage(const std::string& text, float delay) {
    if (UIController* ui = Facade()) ui->ShowTutorialMessageWindow(text, delay);
}

void TutorialController::_CloseMessage() {
    // Skips a message that is already closing, so Close() is not called on it a second time.
    if (TutorialMessageWindowCtrl* m = TutorialMessageWindowCtrl::instance; m && m->IsActive() && !m->isClosing)
        m->Close();
}

// ---- Intro (mission 1) ----

Routine TutorialController::_Intro() {
    // The controls are hidden during the opening wait. Only the bottom container comes back when
    // the window closes; the rest returns at the end of the lesson in OnClickUnitActionMoveButton.
    if (GameOverlayWindowCtrl* overlay = Overlay()) {
        overlay->ShowAll(false);
        overlay->ShowTutorialScope(true);
    }
    co_await WaitForSeconds(1.5);
    _RoutineDone();
    // Courage is set to exactly the price of the riflemen the lesson asks for. The buttons are
    // refreshed afterwards so that they are judged by the new amount.
    if (SceneController* director = Director()) director->SetCurrentCouragePoints(CostOf(kRifleman));
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->RefreshItemButtons();
    _window = Ref<TutorialWindowCtrl>(
        ShowWindow("Hello Commander", "You will command our troops to assault against enemies!", "", true));
    _Step("112 window Hello Commander");
    _AddWindowClose([this] { _IntroWindowClosed(); });
}

void TutorialController::_IntroWindowClosed() {
    _ClearWindowClose();
    GameOverlayWindowCtrl* overlay = Overlay();
    if (overlay) {
        overlay->ShowBottomContainer(true);
        overlay->ShowTutorialScope(false);
        overlay->LoadForTutorialSoldiersStep1();
    }
    ItemButtonCtrl* button = overlay ? overlay->GetItemButton(kRifleman) : nullptr;
    // Both a missing overlay and a missing button end up here. The next step can only come from
    // that button, so the lesson is ended rather than left waiting.
    if (!button) {
        Log::Warning("Tutorial " + std::to_string(_playingItemId) + ": no rifleman button; the script ends");
        _EndScript("no rifleman button");
        return;
    }
    _soldierButton = Ref<ItemButtonCtrl>(button);
    _soldierToken = button->OnClick.Add([this] { OnClickSoldierButtonListener(); });
    _ShowArrow(button->gameObject(), 0, "the rifleman button");
}

// Second step of the intro. Unlike the greeting, this window is shown without a pause and cannot
// be closed by a click outside it, so it stays up while the player picks a track; the next drop
// closes it.
void TutorialController::OnClickSoldierButtonListener() {
    _HideArrow();
    _RemoveSoldierListener();
    _window = Ref<TutorialWindowCtrl>(ShowWindow("Move your men", "Click on any of three track.", "", false));
    _Step(std::to_string(_playingItemId) + " window Move your men");
    if (TutorialWindowCtrl* w = _window.Get()) w->EnableCloseOnOutsideClick(false);
    SceneController* director = Director();
    if (!director) return;
    _RemoveDropUnitHandler();
    _dropUnitToken = director->OnDropUnit.Add([this] {
        // Takes itself off first, so only the first drop after the click closes the window.
        _RemoveDropUnitHandler();
        if (TutorialWindowCtrl* w = _window.Get()) {
            // Puts back the setting switched off when the window opened, before the window goes.
            w->EnableCloseOnOutsideClick(true);
            w->Close();
        }
        _ClearWindowClose();
    });
}

void TutorialController::OnDroppedBunchUnits() {
    // _coverHooked makes the lesson follow one squad: while its arrival is awaited, further drops
    // change nothing.
    if (!isTutorialPlaying || _playingEvent != "TUTORIAL_INTRO" || _coverHooked) return;
    SceneController* director = Director();
    SceneItemBaseCtrl* unit = director ? director->lastDroppedUnit.Get() : nullptr;
    if (!unit || !unit->WalkHelper) return;
    _lastPathwayIndex = director->lastPathwayIndex;
    SceneItemWalkHelperCtrl* walk = unit->WalkHelper;
    _coverUnit = Ref<SceneItemBaseCtrl>(unit);
    _coverWalk = Ref<SceneItemWalkHelperCtrl>(walk);
    // Remembered so that _RemoveCoverHandler can tell this unit from a later one using the same
    // object.
    _coverSerial = unit->useSerial();
    // The unit's own handler is kept for two uses: the wrapper calls it first, so normal behaviour
    // goes on, and _RemoveCoverHandler puts it back.
    _coverPrevious = walk->OnReachedCover;
    _coverHooked = true;
    Ref<TutorialController> self(this);
    walk->OnReachedCover = [previous = _coverPrevious, self](int cover) {
        // This handler may be taken off by the step it runs: work on copies.
        auto before = previous;
        auto controller = self;
        if (before) before(cover);
        if (controller) controller->OnFirstUnitReachedCover(cover);
    };
    _Step(std::to_string(_playingItemId) + " waits for the squad in lane " + std::to_string(_lastPathwayIndex));
}

void TutorialController::OnFirstUnitReachedCover(int trench) {
    if (!_coverHooked) return;
    // Read before _RemoveCoverHandler, which resets _coverUnit. The unit's own lane is preferred;
    // the lane noted at the drop stands in when the unit can no longer be reached.
    const int lane = _coverUnit ? _coverUnit->pathwayIndex : _lastPathwayIndex;
    _RemoveCoverHandler();
    _HideArrow();
    GameOverlayWindowCtrl* overlay = Overlay();
    if (!overlay) return;
    // The button is looked up for the lane's trench 0, whichever cover was reached, but it is
    // brought up by the script only when that cover is number 0. If there is still no button, no
    // arrow appears, and the lesson goes on waiting for the move click.
    TrenchActionButtonCtrl* button = overlay->GetTrenchActionButton(lane, 0);
    if (!button && trench == 0) {
        // Only run-and-hit troops bring up a trench's button; the intro's riflemen
        // need it to be sent on, so the script shows it.
        overlay->ShowTrenchActionButton(lane, 0);
        button = overlay->GetTrenchActionButton(lane, 0);
    }
    if (button && button->UnitActionMoveButton)
        _ShowArrow(button->UnitActionMoveButton->gameObject(), 0, "the trench's move button");
}

// Last step of the intro. The cover handler is removed here as well, because the player may press
// a move button before the followed squad arrives; the arrow must not appear after the lesson has
// ended.
void TutorialController::OnClickUnitActionMoveButton() {
    if (!isTutorialPlaying || _playingEvent != "TUTORIAL_INTRO") return;
    _HideArrow();
    _RemoveCoverHandler();
    _Mark(kIntro);
    _EndScript();
    // The intro hid the battle's controls; they come back with the battle.
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->ShowAll(true);
    // Riflemen sent down lane 0 meet the enemy squad in lane 1; those in any other lane meet it in
    // lane 2.
    const int lane = _lastPathwayIndex != 0 ? 2 : 1;
    _After(2, [this, lane] {
        _DropEnemyBunch(kRifleman, lane);
        _Step("112 enemy squad in lane " + std::to_string(lane));
    });
}

// ---- Drag and drop (mission 2) ----

Routine TutorialController::_DragNDrop() {
    if (CameraController* camera = CameraController::instance) {
        // A camera move still under way is stopped first, so it cannot pull the view away from the
        // right-hand end, where it is placed next. The clamp then brings the view back within its
        // limits.
        camera->StopMoveCameraToMission();
        if (StageItemBaseCtrl* stage = Stage(); stage && stage->CameraClampRight)
            camera->MoveCameraToPoint(stage->CameraClampRight->transform().position(), 0);
        camera->ClampCamera();
    }
    // Dropped before the wait, so two weakened enemies are already walking when the window opens.
    for (int i = 0; i < 2; ++i) DropWalkingEnemy(kRifleman, true);
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->ShowTutorialScope(true);
    co_await WaitForSeconds(1.5);
    _RoutineDone();
    // Two shells' worth of rage (the grenade's price, or the mortar's when the grenade has none).
    if (SceneController* director = Director())
        director->SetCurrentRagePoints(2 * std::max(CostOf(kGranade), CostOf(kMortar)));
    // Follows the change of rage, on which the buttons depend. The larger of the two prices
    // counts: 3 and 5 would give 2 * 5 = 10.
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->RefreshItemButtons();
    _window = Ref<TutorialWindowCtrl>(ShowWindow("Drag 'n' Drop", "Try to destroy enemy with mortar!", "", true));
    _Step(std::to_string(_playingItemId) + " window Drag 'n' Drop");
    _AddWindowClose([this] { _DragNDropWindowClosed(); });
}

void TutorialController::_DragNDropWindowClosed() {
    _ClearWindowClose();
    GameOverlayWindowCtrl* overlay = Overlay();
    if (overlay) {
        overlay->ShowBottomContainer(true);
        overlay->ShowTutorialScope(false);
    }
    ItemButtonCtrl* mortar = overlay ? overlay->GetItemButton(kMortar) : nullptr;
    if (!mortar) {
        Log::Warning("Tutorial " + std::to_string(_playingItemId) + ": no mortar button; the script ends");
        _EndScript("no mortar button");
        return;
    }
    // The overlay keeps the mortar hidden in this mission until an enemy squad
    // comes; the lesson needs it now.
    mortar->gameObject()->SetActive(true);
    // Any preparation still running is ended first and the state refreshed after it, so the button
    // can be used as soon as the arrow points at it.
    mortar->StopProgressForPrepare();
    mortar->RefreshState();
    _mortarButton = Ref<ItemButtonCtrl>(mortar);
    // The player may drag or just click. Both events lead to one listener, and whichever comes
    // first removes both.
    _mortarDragToken = mortar->OnStartDrag.Add([this] { OnClickGranadeButtonListener(); });
    _mortarClickToken = mortar->OnClick.Add([this] { OnClickGranadeButtonListener(); });
    _ShowArrow(mortar->gameObject(), 0, "the mortar button");
}

void TutorialController::OnClickGranadeButtonListener() {
    // _RemoveMortarListeners resets this reference, so a click that follows the drag finds it
    // empty and cannot mark the lesson or drop the squad twice.
    if (!_mortarButton) return;
    _HideArrow();
    _RemoveMortarListeners();
    _Mark(kDragNDrop);
    _EndScript();
    _DropEnemyBunch(kRifleman, 0);
}

// ---- Swipe ----

Routine TutorialController::_Swipe() {
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->ShowAll(false);
    co_await WaitForSeconds(1.5);
    _RoutineDone();
    _window = Ref<TutorialWindowCtrl>(
        ShowWindow("Swipe", "Swipe the screen to view the whole battlefield!", "swipe_thumb", true));
    _Step(std::to_string(_playingItemId) + " window Swipe");
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->ShowAll(false);
    _AddWindowClose([this] { _SwipeWindowClosed(); });
}

void TutorialController::_SwipeWindowClosed() {
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->ShowAll(true);
    _ClearWindowClose();
    _Mark(kSwipe);
    // The stage skipped its garrisons at the load because the script was playing.
    if (StageItemBaseCtrl* stage = Stage()) stage->InitUnits();
    _EndScript();
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->ShowAll(true);
    _After(2, [this] { _DropEnemyBunch(kRifleman, 1); });
    _After(6, [this] {
        // Six seconds later the war may no longer be on, so its state is checked again before the
        // second squad is sent.
        if (SceneController* director = Director(); director && director->warStarted) _DropEnemyBunch(kAssaultGuy, 1);
    });
}

// ---- Booster ----

Routine TutorialController::_Booster() {
    co_await WaitForSeconds(3);
    _RoutineDone();
    GameOverlayWindowCtrl* overlay = Overlay();
    GameObject* first = nullptr;
    if (overlay)
        for (const auto& slot : overlay->BoosterPackItems) {
            // Each reinforcement slot gets a listener. `first` only records that at least one was
            // found, which decides below whether the lesson can go on.
            if (!slot || slot->GetItemId() != kReinforcement) continue;
            _boosterListeners.emplace_back(slot, slot->OnClick.Add([this] { OnClickBoosterButtonListener(); }));
            if (!first) first = slot->gameObject();
            _ShowArrow(slot->gameObject(), 0, "the reinforcement booster");
        }
    // The opponent starts although the script plays.
    _opponentStarted = true;
    // Started here with true, where _EndScript passes false. The flag set just before keeps
    // _EndScript from starting the opponent again, including in the no-slot case below.
    if (AIController::instance) AIController::instance->OnMissionLoaded(true);
    if (!first) {
        // Without the slot nothing would ever end the script.
        Log::Warning("Tutorial " + std::to_string(_playingItemId) + ": no reinforcement booster slot; the script ends");
        _EndScript("no booster slot");
    }
}

void TutorialController::OnClickBoosterButtonListener() {
    _HideArrow();
    // One click finishes the lesson, so the listeners leave all slots and not just the one
    // clicked.
    _RemoveBoosterListeners();
    _Mark(kBooster);
    _EndScript();
}

// ---- Click-region hints ----

void TutorialController::PlayClickRegionTutorialIfNeeded() {
    SceneController* director = Director();
    // Missions below 2 get the region and path hints at once. Missions 2 to 6 get only the paths,
    // after three seconds, through PlayWaitClickRegionTutorialIfNeeded, and from 7 on neither call
    // does anything.
    if (!director || director->currentMission >= 2) return;
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->ShowClickRegion();
    if (StageItemBaseCtrl* stage = Stage()) stage->EnableTutorialPaths(true);
}

void TutorialController::PlayWaitClickRegionTutorialIfNeeded() {
    SceneController* director = Director();
    if (!director || director->currentMission < 2 || director->currentMission > 6) return;
    // A hint still counting down is dropped first, so repeated calls restart the three seconds
    // instead of stacking routines.
    StopWaitClickRegionTutorialIfNeeded();
    _hintRoutine = StartRoutine(_WaitHint());
}

Routine TutorialController::_WaitHint() {
    co_await WaitForSeconds(3);
    // The hint has its own handle apart from _scriptRoutine. It is cleared here because the
    // routine is about to finish and no longer needs stopping.
    _hintRoutine = {};
    if (StageItemBaseCtrl* stage = Stage()) stage->EnableTutorialPaths(true);
}

// Hides hints already on screen; a countdown still running is stopped by
// StopWaitClickRegionTutorialIfNeeded. The stop hook calls both, so that no late hint shows up.
void TutorialController::StopClickRegionTutorialIfNeeded() {
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->HideClickRegion();
    if (StageItemBaseCtrl* stage = Stage()) stage->EnableTutorialPaths(false);
}

void TutorialController::StopWaitClickRegionTutorialIfNeeded() {
    if (_hintRoutine) StopRoutine(_hintRoutine);
    _hintRoutine = {};
}

// ---- Scripts no record starts ----

void TutorialController::PlayArtilleryTutorial() {
    // No record starts this lesson, so the playing state is set by hand. _playingItemId is left as
    // it is, and _Mark falls back to its argument when that is not positive.
    isTutorialPlaying = true;
    _playingEvent = "ARTILLERY";
    _StartScript(_Artillery());
}

Routine TutorialController::_Artillery() {
    _RoutineDone();  // no wait here: the steps go on from the button's listeners
    SceneController* director = Director();
    SceneItemBaseCtrl* mg = director ? director->DropEnemy(kMachineGunner) : nullptr;
    if (mg && mg->WalkHelper) mg->WalkHelper->StartWalk();
    // Kept for the last step, where the arrow points at this unit as the target.
    _machineGunGuy = Ref<SceneItemBaseCtrl>(mg);
    Button* artillery = OverlayButton("ButtonArtillery");
    if (!artillery) {
        Log::Warning("Tutorial: no artillery button; the artillery lesson ends");
        _EndScript("no artillery button");
        co_return;
    }
    _artilleryButton = Ref<Button>(artillery);
    _ShowMessage("YOU CAN USE ARTILLERY FOR DISTANT ATTACK! LET'S USE ONE.", 0);
    _ShowArrow(artillery->gameObject(), 90, "the artillery button");
    _artilleryToken = artillery->onClick.Add([this] { OnClickArtilleryButtonListener(); });
    if (GameOverlayWindowCtrl* overlay = Overlay()) {
        overlay->DeactivateAllItemButtons(artillery->GetComponent<ItemButtonCtrl>());
        if (overlay->TrenchActionButtonsContainer) overlay->TrenchActionButtonsContainer->SetActive(false);
    }
}

// First click on the artillery button. Only the token is cleared: _artilleryButton stays set
// because _ArtilleryReadyStep needs the same button again after the officer step.
void TutorialController::OnClickArtilleryButtonListener() {
    if (_artilleryToken && _artilleryButton) _artilleryButton->onClick.Remove(_artilleryToken);
    _artilleryToken = 0;
    _StartScript(_ArtilleryOfficerStep());
}

Routine TutorialController::_ArtilleryOfficerStep() {
    _CloseMessage();
    _HideArrow();
    // During the wait no button is singled out; the officer's is passed once the next message
    // appears.
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->DeactivateAllItemButtons(nullptr);
    co_await WaitForSeconds(1);
    _RoutineDone();
    Button* officer = OverlayButton("ButtonOfficer");
    if (!officer) {
        Log::Warning("Tutorial: no officer button; the artillery lesson ends");
        _EndScript("no officer button");
        co_return;
    }
    _officerButton = Ref<Button>(officer);
    _ShowMessage("OOPS! THERE IS NO OFFICERS! LET'S DEPLOY AN OFFICER FIRST, HE WILL OPERATE ARTILLERY.", 0);
    _ShowArrow(officer->gameObject(), 0, "the officer button");
    if (GameOverlayWindowCtrl* overlay = Overlay())
        overlay->DeactivateAllItemButtons(officer->GetComponent<ItemButtonCtrl>());
    _officerToken = officer->onClick.Add([this] { OnClickOfficerButtonListener(); });
}

void TutorialController::OnClickOfficerButtonListener() {
    if (_officerToken && _officerButton) _officerButton->onClick.Remove(_officerToken);
    _officerToken = 0;
    _StartScript(_ArtilleryReadyStep());
}

Routine TutorialController::_ArtilleryReadyStep() {
    _CloseMessage();
    _HideArrow();
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->DeactivateAllItemButtons(nullptr);
    co_await WaitForSeconds(1.5);
    _RoutineDone();
    // Asked for again after the wait, since the button may have gone in the meantime; without it
    // the lesson ends.
    Button* artillery = _artilleryButton.Get();
    if (!artillery) {
        _EndScript("no artillery button");
        co_return;
    }
    _ShowMessage("NOW YOU READY TO USE ARTILLERY", 0);
    _ShowArrow(artillery->gameObject(), 90, "the artillery button");
    // The same button as in the first step, now with the listener that leads to the tap instead of
    // the officer.
    _artilleryToken = artillery->onClick.Add([this] { OnClickArtilleryButtonFinalListener(); });
    if (GameOverlayWindowCtrl* overlay = Overlay()) {
        overlay->DeactivateAllItemButtons(artillery->GetComponent<ItemButtonCtrl>());
        if (overlay->TrenchActionButtonsContainer) overlay->TrenchActionButtonsContainer->SetActive(false);
    }
}

void TutorialController::OnClickArtilleryButtonFinalListener() {
    if (_artilleryToken && _artilleryButton) _artilleryButton->onClick.Remove(_artilleryToken);
    _artilleryToken = 0;
    _StartScript(_ArtilleryTapStep());
}

Routine TutorialController::_ArtilleryTapStep() {
    _CloseMessage();
    _HideArrow();
    if (GameOverlayWindowCtrl* overlay = Overlay()) overlay->DeactivateAllItemButtons(nullptr);
    co_await WaitForSeconds(1);
    _RoutineDone();
    _ShowMessage("TAP HERE!", 0);
    // The gunner may be gone by now. The arrow is then left out, but a tap anywhere on the ground
    // still completes the step.
    if (_machineGunGuy) _ShowArrow(_machineGunGuy->gameObject(), 0, "the machine-gunner");
    if (CameraController* camera = CameraController::instance)
        _tapToken = camera->OnTapGround.Add([this](const CameraController::CameraEvent& e) { OnTapGroundEvent(e); });
}

void TutorialController::OnTapGroundEvent(const CameraController::CameraEvent&) {
    // The director hears the same tap (its own listener) and drops the strike.
    _RemoveTapListener();
    _CloseMessage();
    _HideArrow();
    _StartScript(_ArtilleryEnd());
}

Routine TutorialController::_ArtilleryEnd() {
    co_await WaitForSeconds(3);
    _RoutineDone();
    _EndScript();
    if (GameOverlayWindowCtrl* overlay = Overlay(); overlay && overlay->TrenchActionButtonsContainer)
        overlay->TrenchActionButtonsContainer->SetActive(true);
    // Works after _EndScript because that leaves _playingItemId untouched; only an unload resets
    // it.
    _Mark(kDragNDrop);
}

void TutorialController::OnSoldierKilledEvent() { _StartScript(_CourageWindow()); }

Routine TutorialController::_CourageWindow() {
    co_await WaitForSeconds(1);
    _RoutineDone();
    _window = Ref<TutorialWindowCtrl>(ShowWindow("Courage Points",
                                                 "Courage accumulates automatically. \nSpend it to hire units.",
                                                 "courage_resource_thumb", true));
    // The reinforcements and the played mark wait for the window to close, since it is opened with
    // a pause.
    _AddWindowClose([this] {
        _ClearWindowClose();
        for (int i = 0; i < 2; ++i) DropWalkingEnemy(kRifleman, true);
        _Mark(kIntro);
    });
}

void TutorialController::PlayRagePointsTutorial() { _StartScript(_RageWindow()); }

Routine TutorialController::_RageWindow() {
    co_await WaitForSeconds(2);
    _RoutineDone();
    _window = Ref<TutorialWindowCtrl>(
        ShowWindow("Rage Points", "Destroy enemies and gain rage!", "rage_points_resource_thumb", true));
    _AddWindowClose([this] {
        _ClearWindowClose();
        _Mark(kDragNDrop);
        // Three enemies at full health, where the courage lesson sends two at half.
        for (int i = 0; i < 3; ++i) DropWalkingEnemy(kRifleman, false);
    });
}

void TutorialController::OnSelectUnitBunch() {
    GameOverlayWindowCtrl* overlay = Overlay();
    if (overlay && overlay->UnitActionMoveButton)
        _ShowArrow(overlay->UnitActionMoveButton->gameObject(), 0, "the squad's move button");
}

void TutorialController::OnClickTrenchActionButtonListener() {
    _HideArrow();
    _DropEnemyBunch(kRifleman, 0);
    // The pool also holds objects not in use, so only active units not waiting to be unloaded have
    // their health halved.
    if (SceneController* director = Director())
        for (int i = 0; i < director->enemyUnitsPooler.Count(); ++i)
            if (SceneItemBaseCtrl* u = director->enemyUnitsPooler.At(i);
                u && u->gameObject()->activeInHierarchy() && !u->waitingToUnload)
                u->healthPoints = u->healthPoints / 2;
    _Mark(kIntro);
    _EndScript();
}
