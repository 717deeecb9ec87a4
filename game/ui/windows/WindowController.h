#pragma once
// Opens and closes windows and owns the shared chrome (background, back and
// home buttons, title, coin panel), the cache of singleton windows and the list
// of open windows that answer the back and home buttons (newest last).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class WindowController : public engine::Component {
public:
    static WindowController* instance;

    // A request waiting in the pending queue.
    struct WindowControllerCacheItem {
        std::string windowPrefab;
        ClosableWindowOptionsPtr options;
    };

    // Scene parts.
    engine::Ref<engine::GameObject> Overlay;       // the normal window layer
    engine::Ref<engine::GameObject> BG;            // shared background
    engine::Ref<engine::GameObject> PopupOverlay;  // the pop-up layer, over Overlay
    engine::Ref<engine::GameObject> ArmatureUIPrefabPlaceHolder;
    engine::Ref<engine::GameObject> BackButton;
    engine::Ref<engine::GameObject> HomeButton;
    engine::Ref<engine::RectTransform> ResourcePanel;
    engine::Ref<engine::GameObject> CashResourcePanel;
    engine::Ref<engine::GameObject> CoinResourcePanel;
    engine::Ref<engine::GameObject> FuelResourcePanel;
    engine::Ref<engine::Text> TitleText;

    // The screen-change steps of the default back and home actions, set by the
    // interface facade: the loading curtain (unset: the step runs at once) and
    // the main menu (unset: StartupHooks::Get().windows.showMainMenuWindow).
    std::function<void(std::function<void()> onCovered)> showLoadingCurtain;
    std::function<void()> showMainMenu;

    void Awake() override;
    void OnDestroy() override;
    // Escape (the phone's back key) is the shared back button while it shows.
    void Update() override;
    // Whether this frame's Escape was taken by the shared back button, so the
    // battle does not answer the same key press as well.
    static bool TookBackKeyThisFrame();

    // Opens a window from a template; the window, or null (with an error line)
    // for a missing template, a template without a window, or no options. Null
    // also when the request waits in the pending queue.
    ClosableWindowCtrl* ShowWindow(const std::string& windowPrefab, ClosableWindowOptionsPtr options);
    // Removes a window at once (destroyed, or deactivated when it has a singleton key).
    void CloseWindow(ClosableWindowCtrl* window);
    // Resets the chrome for a closing window and takes it off the back/home list.
    void CloseWindowActions(ClosableWindowCtrl* window);
    // The end of a closing animation: destroyed, or deactivated when it has a singleton key.
    void CloseWindowEvent(ClosableWindowCtrl* window);
    void OnClickBackButton();
    void OnClickHomeButton();
    // Closes every window of the back/home list.
    void CloseAllWindows();
    void ShowCoinResourcePanel(bool isTrue, float posX);
    void ShowTruckContainer(bool isTrue, int itemId);
    // Shows the preview of a unit under ArmatureUIPrefabPlaceHolder (created on
    // first use from UIController's ArmatureUIPrefabs, then re-activated); -1 does nothing.
    void ShowArmatureUIPrefab(int itemId);
    engine::Ref<engine::GameObject> currentArmatureUIPrefab;

    // Template names of the windows opened in this process, in order (the run's summary).
    static std::vector<std::string>& OpenedWindowLog();

    // Read access for the interface and tests.
    const std::vector<engine::Ref<ClosableWindowCtrl>>& activedWindows() const { return _activedWindows; }
    engine::GameObject* GetSingleton(const std::string& key) const;
    size_t pendingCount() const { return _windows.size(); }

private:
    ClosableWindowCtrl* _Open(const std::string& windowPrefab, const ClosableWindowOptionsPtr& options);
    void _Release(ClosableWindowCtrl* window);
    void _OpenNextPending(const ClosableWindowOptionsPtr& closed);
    void _DropHeadAndOpenNext();

    std::map<std::string, engine::Ref<engine::GameObject>> _singletons;
    std::vector<WindowControllerCacheItem> _windows;
    std::vector<engine::Ref<ClosableWindowCtrl>> _activedWindows;
    std::map<int, engine::Ref<engine::GameObject>> _armatureUIPrefabMap;
    engine::Ref<engine::GameObject> _activedArmatureUIPrefab;
};
