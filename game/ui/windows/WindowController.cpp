/*
 * Opens and closes windows and keeps the shared background, buttons, counters and title in step
 * with them. ShowWindow opens a request at once or queues it. _Open then reuses or creates the
 * window, sets the chrome from its options and, if it has a back or home button, adds it to a list
 * whose last entry answers those buttons. CloseWindow releases the object, undoes the chrome and
 * lets the next queued request open. The options pointer ties a closing window to its queue entry,
 * so each queued request needs an options record of its own.
 */
#include "game/ui/windows/WindowController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/StartupHooks.h"
#include "game/common/UtilsCommon.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

WindowController* WindowController::instance = nullptr;

namespace {
// Skips an empty reference, so the controller also runs without some of the chrome parts.
void SetActive(const Ref<GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}
bool IsOn(const Ref<GameObject>& obj) { return obj && obj->activeSelf(); }
}  // namespace

void WindowController::Awake() {
    instance = this;
    _activedWindows.clear();
    _armatureUIPrefabMap.clear();
    SetActive(Overlay, true);
    SetActive(BG, false);
    SetActive(BackButton, false);
    SetActive(HomeButton, false);
    SetActive(CashResourcePanel, false);
    SetActive(CoinResourcePanel, false);
    SetActive(FuelResourcePanel, false);
    if (TitleText) TitleText->gameObject()->SetActive(false);
    // The hook looks up the instance when it is called rather than capturing this, so it does
    // nothing once the controller is gone.
    StartupHooks::Get().windows.closeAllWindows = [] {
        if (instance) instance->CloseAllWindows();
    };
}

void WindowController::OnDestroy() {
    // If a newer controller has already taken over in its Awake, its pointer must survive the end
    // of the older one.
    if (instance == this) instance = nullptr;
}

namespace {
// The frame in which the escape key last acted as the back button; -1 matches no frame.
std::int64_t backKeyFrame = -1;
}  // namespace

void WindowController::Update() {
    // The key counts only while the back button is showing. The frame is noted before the click is
    // handled, so code run by the back action already gets true from TookBackKeyThisFrame.
    if (IsOn(BackButton) && Input::GetKeyUp(Input::kEscape)) {
        backKeyFrame = Time::frameCount();
        OnClickBackButton();
    }
}

// Lets other users of the same key leave it alone: a press taken in frame 500 gives true for the
// rest of frame 500 and false from 501 on.
bool WindowController::TookBackKeyThisFrame() { return backKeyFrame == Time::frameCount(); }

// A null result does not have to mean failure: it is also what a request gets when it has been
// queued behind another window.
ClosableWindowCtrl* WindowController::ShowWindow(const std::string& windowPrefab, ClosableWindowOptionsPtr options) {
    if (!options) {
        Log::Error("ShowWindow without options: " + windowPrefab);
        return nullptr;
    }
    if (options->noQueue) return _Open(windowPrefab, options);
    // Requests without noQueue wait their turn: one queued window is open at
    // a time and the next opens when it closes.
    _windows.push_back({windowPrefab, options});
    // The open window's entry stays at the head until it closes. With A open, adding B makes the
    // size 2, so B waits.
    if (_windows.size() > 1) return nullptr;
    ClosableWindowCtrl* window = _Open(windowPrefab, options);
    // A head that cannot open would block the queue for good: drop it and go on.
    if (!window) _DropHeadAndOpenNext();
    return window;
}

ClosableWindowCtrl* WindowController::_Open(const std::string& windowPrefab, const ClosableWindowOptionsPtr& o) {
    // The instance first, so a window that cannot open leaves the chrome and the title alone.
    GameObject* object = nullptr;
    // A key can outlive its object. An entry whose object has been destroyed tests false, so a new
    // window is made and replaces it.
    if (!o->singleton.empty()) {
        auto it = _singletons.find(o->singleton);
        if (it != _singletons.end() && it->second) object = it->second.Get();
    }
    const bool cached = object != nullptr;
    if (!cached) {
        if (!Templates::Has(windowPrefab)) {
            Log::Error("No window template named \"" + windowPrefab + "\"");
            return nullptr;
        }
        GameObject* parent = o->popupOverlay ? PopupOverlay.Get() : Overlay.Get();
        object = Templates::Instantiate(windowPrefab, parent, true);
        if (!object) return nullptr;
        if (!object->GetComponent<ClosableWindowCtrl>()) {
            Log::Error("Window template without a window component: " + windowPrefab);
            Destroy(object);
            return nullptr;
        }
        if (!o->singleton.empty()) _singletons[o->singleton] = Ref<GameObject>(object);
    }

    // A window over another one leaves the background, the buttons and the cash and fuel counters
    // as the window below set them.
    if (!o->isOverAnotherWindow) {
        SetActive(BG, o->showBG);
        SetActive(BackButton, o->showBackButton);
        SetActive(HomeButton, o->showHomeButton);
        // The cash and fuel counters follow their flags as the coin counter does.
        SetActive(CashResourcePanel, o->showCashResourcePanel);
        SetActive(FuelResourcePanel, o->showFuelResourcePanel);
        ShowCoinResourcePanel(o->showCoinResourcePanel, 0);
    } else {
        // Passing the coin counter's present state keeps it as it is; the effect of the call is to
        // put the strip back at x 0.
        ShowCoinResourcePanel(IsOn(CoinResourcePanel), 0);
    }
    // An empty title leaves the text on show untouched. This also applies to a window over another
    // one.
    if (!o->title.empty() && TitleText) {
        TitleText->gameObject()->SetActive(true);
        UtilsCommon::ChangeText(TitleText.Get(), o->title);
    }

    if (cached) object->SetActive(true);
    auto* window = object->GetComponent<ClosableWindowCtrl>();
    window->SetOptions(o);
    if (o->showBackButton || o->showHomeButton) _activedWindows.push_back(Ref<ClosableWindowCtrl>(window));
    OpenedWindowLog().push_back(windowPrefab);
    return window;
}

// A window with a singleton key is only hidden, so that _Open can find it again under that key;
// others are destroyed.
void WindowController::_Release(ClosableWindowCtrl* window) {
    if (window->options && !window->options->singleton.empty()) window->gameObject()->SetActive(false);
    else Destroy(window->gameObject());
}

void WindowController::CloseWindow(ClosableWindowCtrl* window) {
    if (!window || !window->gameObject() || window->IsDestroying() || !window->options) return;
    // Release comes first because the actions may open the next queued window. If that one shares
    // the singleton key it reuses this very object, and releasing afterwards would hide it again.
    _Release(window);
    CloseWindowActions(window);
}

void WindowController::CloseWindowActions(ClosableWindowCtrl* window) {
    if (!window || !window->options) return;
    const ClosableWindowOptionsPtr o = window->options;
    // Turns off only what this window turned on. The counters are left alone, since the next
    // window that is not over another sets them in _Open.
    if (!o->isOverAnotherWindow) {
        if (o->showBG) SetActive(BG, false);
        if (o->showBackButton) SetActive(BackButton, false);
        if (o->showHomeButton) SetActive(HomeButton, false);
    }
    if (!o->title.empty() && TitleText) TitleText->gameObject()->SetActive(false);
    if (o->showBackButton || o->showHomeButton) {
        auto it = std::find_if(_activedWindows.begin(), _activedWindows.end(),
                               [&](const Ref<ClosableWindowCtrl>& w) { return w.Get() == window; });
        if (it != _activedWindows.end()) _activedWindows.erase(it);
    }
    _OpenNextPending(o);
}

void WindowController::_OpenNextPending(const ClosableWindowOptionsPtr& closed) {
    // Compares the options pointer, so closing a noQueue window does not advance the queue while
    // its head is still open.
    if (_windows.empty() || _windows.front().options != closed) return;
    _DropHeadAndOpenNext();
}

void WindowController::_DropHeadAndOpenNext() {
    _windows.erase(_windows.begin());
    while (!_windows.empty()) {
        // A copy, because opening a window can add requests to _windows and so invalidate a
        // reference into it. The entry stays at the head meanwhile, which makes such requests
        // wait. For A, B, C with A closed and B unable to open, B is dropped and C opens.
        const WindowControllerCacheItem next = _windows.front();
        if (_Open(next.windowPrefab, next.options)) return;
        _windows.erase(_windows.begin());
    }
}

// Releases the object and no more; chrome, window list and queue are the work of
// CloseWindowActions.
void WindowController::CloseWindowEvent(ClosableWindowCtrl* window) {
    if (!window || !window->gameObject() || window->IsDestroying()) return;
    _Release(window);
}

void WindowController::OnClickBackButton() {
    if (_activedWindows.empty()) return;
    ClosableWindowCtrl* last = _activedWindows.back().Get();
    // Only the last window is asked. If it has no back action or does not show the button, the
    // click is dropped and not passed to a window below.
    if (!last || !last->backButtonAction || !last->options || !last->options->showBackButton) return;
    auto action = last->backButtonAction;  // the action may change the list
    action();
}

void WindowController::OnClickHomeButton() {
    if (_activedWindows.empty()) return;
    ClosableWindowCtrl* last = _activedWindows.back().Get();
    if (!last || !last->homeButtonAction || !last->options || !last->options->showHomeButton) return;
    // Copied before the call for the same reason as the back action.
    auto action = last->homeButtonAction;
    action();
}

void WindowController::CloseAllWindows() {
    // Walks a copy, since closing a window can erase it from the list; windows already destroyed
    // are skipped.
    const auto windows = _activedWindows;
    for (const auto& w : windows)
        if (w) w->Close();
    _activedWindows.clear();
}

void WindowController::ShowCoinResourcePanel(bool isTrue, float posX) {
    SetActive(CoinResourcePanel, isTrue);
    // Moves the whole strip, so the cash and fuel counters shift along with the coin counter.
    if (ResourcePanel) ResourcePanel->anchoredPosition.x = posX;
}

void WindowController::ShowTruckContainer(bool, int) {}

// Also returns a window that is hidden at the moment; null means the key was not used yet or its
// object is gone.
GameObject* WindowController::GetSingleton(const std::string& key) const {
    auto it = _singletons.find(key);
    return it == _singletons.end() ? nullptr : it->second.Get();
}

// One list for the whole run, in order of opening. A reused window is logged again, so names can
// repeat.
std::vector<std::string>& WindowController::OpenedWindowLog() {
    static std::vector<std::string> log;
    return log;
}

void WindowController::ShowArmatureUIPrefab(int itemId) {
    // Returns before anything is hidden, so -1 keeps the current preview. An id without a template
    // hides it and shows nothing new.
    if (itemId == -1) return;
    if (GameObject* shown = _activedArmatureUIPrefab.Get()) shown->SetActive(false);
    GameObject* preview = nullptr;
    // Each item's preview is created once and then only switched on and off, unless its object has
    // been destroyed.
    if (auto it = _armatureUIPrefabMap.find(itemId); it != _armatureUIPrefabMap.end() && it->second) {
        preview = it->second.Get();
        preview->SetActive(true);
    } else {
        const UIController::ArmatureUIPrefab* prefab =
            UIController::instance ? UIController::instance->GetArmatureUIPrefabById(itemId) : nullptr;
        if (!prefab) return;
        preview = Templates::Instantiate(prefab->templateName, ArmatureUIPrefabPlaceHolder.Get(), true);
        if (!preview) return;
        preview->transform().SetLocalPosition({0, 0, 0});
        _armatureUIPrefabMap[itemId] = Ref<GameObject>(preview);
    }
    _activedArmatureUIPrefab = Ref<GameObject>(preview);
    currentArmatureUIPrefab = Ref<GameObject>(preview);
}
