#pragma once
// A window: a scene object made from a template, shown by WindowController
// with an options record. Opening fires the animator trigger "show"; closing
// fires "hide" and the closing animation calls CloseEvent() at its end
// (without an animator the window goes at once). While a window closes it
// ignores its buttons.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

// Every field defaults to empty or false. Each window derives its own record.
struct ClosableWindowOptions {
    virtual ~ClosableWindowOptions() = default;
    std::string title;      // shared title text; empty: the title stays as it is
    bool noQueue = false;   // show at once instead of through the pending queue
    std::string singleton;  // cache key; empty: created afresh, destroyed on close
    bool showBG = false;
    bool showBackButton = false;  // also puts the window on the back/home list
    bool showHomeButton = false;  // also puts the window on the back/home list
    bool showCashResourcePanel = false;
    bool showCoinResourcePanel = false;
    bool showFuelResourcePanel = false;
    bool isOverAnotherWindow = false;  // the chrome keeps its present state
    bool showTruckContainer = false;
    bool popupOverlay = false;  // created on the pop-up layer
};

using ClosableWindowOptionsPtr = std::shared_ptr<ClosableWindowOptions>;

class ClosableWindowCtrl : public UIBehaviour {
public:
    static constexpr const char* kShowTrigger = "show";
    static constexpr const char* kHideTrigger = "hide";

    engine::Ref<engine::Animator> WindowAnimator;  // may be absent
    ClosableWindowOptionsPtr options;
    std::function<void()> backButtonAction;
    std::function<void()> homeButtonAction;
    bool isClosing = false;

    // Keeps the record, binds the back and home actions, fires "show" and
    // clears isClosing. Windows with their own record run this first and then
    // take the record with OptionsAs<T>() (null for another type).
    virtual void SetOptions(ClosableWindowOptionsPtr options);
    virtual void Close();
    virtual void Hide();
    virtual void Unhide();
    // Defaults: the loading curtain, then this window closes and the main menu opens.
    virtual void OnClickHomeButton();
    virtual void OnClickBackButton();

    bool IsActive() const;
    void MoveToTop();
    // The end of the closing animation (an animation event calls it).
    void CloseEvent();

    template <typename T>
    std::shared_ptr<T> OptionsAs() const {
        return std::dynamic_pointer_cast<T>(options);
    }

    // Wires a button of the window to a handler that does nothing while the
    // window is closing.
    void BindButton(engine::Button* button, std::function<void()> handler);

    // Closes the window after `seconds` of real time, so the count runs on
    // while the game is paused; a new call replaces a pending one.
    void CloseAfterRealTime(float seconds);
    void StopCloseRoutine();

protected:
    void _GoToMainMenu();

private:
    engine::Routine _CloseAfter(float seconds);
    engine::RoutineHandle _closeRoutine{};
};
