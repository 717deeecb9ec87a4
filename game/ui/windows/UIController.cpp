/*
 * Turns requests to show a screen into filled option records and passes them to the
 * WindowController, which opens the windows. Nearly every request follows the same path: _Options
 * builds the record from a flag string, the method adds its own fields, and _Show makes sure a
 * template exists before handing it over. Battle and start-up code reach this class through
 * function hooks that Awake sets and OnDestroy clears. It also opens and closes the battle overlay
 * as missions load and unload, and runs the message log, tutorial hints and popup directly,
 * without option records. Nothing can be shown through _Show until a WindowController exists.
 */
#include "game/ui/windows/UIController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/common/StartupHooks.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/storage/SaveProblem.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/widgets/TutorialArrowCtrl.h"
#include "game/ui/windows/AlertWindowCtrl.h"
#include "game/ui/windows/LoadingWindowCtrl.h"
#include "game/ui/windows/MessageWindowCtrl.h"
#include "game/ui/windows/OverlayMessageWindowCtrl.h"
#include "game/ui/windows/PlaceholderWindowCtrl.h"
#include "game/ui/windows/WindowController.h"
#include "game/ui/windows/WindowOptions.h"
#include "game/ui/windows/WindowStyle.h"
#include "game/ui/windows/WindowTemplates.h"

using namespace engine;

// Null before Awake and after OnDestroy; the hooks test it on every call.
UIController* UIController::instance = nullptr;

namespace {
// An object marked for destruction can still be reached through a pointer, so a null check alone
// would treat a closing window as open.
bool Alive(const GameObject* obj) { return obj && !obj->IsDestroying(); }
// Plain function pointers rather than std::function, because AddScreenHooks has to compare them to
// find duplicates.
struct ScreenHooks {
    void (*wire)();
    void (*clear)();
};
// The list is created on first use, so a pair can be added even during static initialisation,
// whatever order the source files are initialised in.
std::vector<ScreenHooks>& AddedScreenHooks() {
    static std::vector<ScreenHooks> hooks;
    return hooks;
}
// Checks the object as well as the component, since either may be the one marked for destruction.
bool Alive(const ClosableWindowCtrl* w) { return w && !w->IsDestroying() && Alive(w->gameObject()); }
}  // namespace

// Chrome flags of a show operation: B background, K back, H home, Ca cash,
// Co coin, F fuel, T truck, O over another window, P pop-up layer.
template <typename T>
// NOLINTNEXTLINE(performance-unnecessary-value-param): both are moved into the record.
std::shared_ptr<T> UIController::_Options(const char* flags, std::string singleton, std::string title) {
    // T needs the fields of ClosableWindowOptions. Fields specific to a window keep their defaults
    // until the calling method sets them.
    auto o = std::make_shared<T>();
    o->noQueue = true;
    o->singleton = std::move(singleton);
    o->title = std::move(title);
    // Spaces around both the list and the code make this a whole-word search: "B K Co" becomes " B
    // K Co ", where " Co " is found and " Ca " is not. Order does not matter, an empty list turns
    // every flag off, and a misspelt code is silently ignored.
    const std::string f = std::string(" ") + flags + " ";
    auto has = [&](const char* code) { return f.find(std::string(" ") + code + " ") != std::string::npos; };
    o->showBG = has("B");
    o->showBackButton = has("K");
    o->showHomeButton = has("H");
    o->showCashResourcePanel = has("Ca");
    o->showCoinResourcePanel = has("Co");
    o->showFuelResourcePanel = has("F");
    o->showTruckContainer = has("T");
    o->isOverAnotherWindow = has("O");
    o->popupOverlay = has("P");
    return o;
}

// Adding the same pair twice has no effect. The pairs are run by _WireHooks, so one added after
// Awake waits until a controller next wakes.
void UIController::AddScreenHooks(void (*wire)(), void (*clear)()) {
    auto& added = AddedScreenHooks();
    for (const ScreenHooks& h : added)
        if (h.wire == wire && h.clear == clear) return;
    added.push_back({wire, clear});
}

// Unit previews are generated only when the list arrives empty, so a list filled beforehand is
// kept as it is. A unit that appears in both catalogues gets one entry, because its id is looked
// up before it is added.
void UIController::Awake() {
    instance = this;
    if (Design) Design->SetActive(false);
    if (FPSCounter) FPSCounter->SetActive(false);
    if (ConnectionLostComponent) ConnectionLostComponent->SetActive(false);
    // Must come before the first _Show, which would otherwise register a placeholder under any
    // name that still lacks a template.
    RegisterWindowTemplates();
    // Unit previews: one per unit of the player's catalogues (ground, then air).
    if (ArmatureUIPrefabs.empty() && Items::instance)
        for (int list : {159, 645})
            if (const Data::MarketItemData* market = Items::instance->GetMarketItem(list))
                for (int id : market->GetItems())
                    if (!GetArmatureUIPrefabById(id))
                        ArmatureUIPrefabs.push_back({id, RegisterUnitPreviewTemplate(id)});
    // Wired last: from here on other code can call in, and by now the templates and previews are
    // registered.
    _WireHooks();
}

// The lambdas read the static instance at call time instead of capturing this, so a hook called
// without a controller does nothing rather than using a dead object.
void UIController::_WireHooks() {
    auto& hooks = BattleHooks::Get();
    hooks.uiOnMissionLoaded = [] {
        if (instance) instance->OnMissionLoaded();
    };
    hooks.uiOnMissionUnloaded = [] {
        if (instance) instance->OnMissionUnloaded();
    };
    hooks.uiOnUnitReachedTrench = [](SceneItemBaseCtrl& unit) {
        if (instance) instance->OnUnitReachedTrench(unit);
    };
    hooks.showMessageLog = [](const std::string& text, Color color, bool topPriority) {
        if (instance) instance->ShowMessageLog(text, color, topPriority);
    };
    hooks.showMessageWindow = [](const std::string& text, float seconds) {
        if (instance) instance->ShowMessageWindow(text, seconds);
    };
    hooks.showShopWindow = [](int shopId) {
        // A null set list makes ShowShopWindow use its default pair of sets.
        if (instance) instance->ShowShopWindow(shopId, nullptr, -1);
    };
    hooks.showOtherGamesWindow = [](int id) {
        if (instance) instance->ShowOtherGamesWindow(id);
    };
    // The position matters: a screen may replace a hook assigned above, but the reward and crate
    // hooks assigned below overwrite whatever a screen put there.
    for (const ScreenHooks& h : AddedScreenHooks()) h.wire();
    hooks.showCollectRewardsWindow = [](const BattleHooks::Rewards& rewards, const BattleHooks::Rewards& gifts,
                                        bool credited) {
        if (instance) instance->ShowCollectRewardsWindow(rewards, gifts, credited);
    };
    hooks.showCrateOpenWindow = [](int crateId, int count) {
        if (instance) instance->ShowCrateOpenWindow(crateId, count);
    };
    // The default back and home step: the loading curtain, then the main menu.
    if (WindowController* wc = WindowController::instance) {
        // These two belong to the WindowController, not to BattleHooks, so they are set only if it
        // already exists when this controller wakes.
        wc->showLoadingCurtain = [](std::function<void()> onCovered) {
            if (instance) instance->ShowLoadingWindow(std::move(onCovered));
        };
        wc->showMainMenu = [] {
            if (instance) instance->ShowMainMenuWindow();
        };
    }
    StartupHooks::Get().windows.showMainMenuWindow = [] {
        if (instance) instance->ShowMainMenuWindow();
    };
}

void UIController::OnDestroy() {
    // If a second controller has already woken, instance points to it and the hooks are its own.
    // The older one must then leave without clearing them.
    if (instance != this) return;
    instance = nullptr;
    auto& hooks = BattleHooks::Get();
    hooks.uiOnMissionLoaded = nullptr;
    hooks.uiOnMissionUnloaded = nullptr;
    hooks.uiOnUnitReachedTrench = nullptr;
    hooks.showMessageLog = nullptr;
    hooks.showMessageWindow = nullptr;
    hooks.showShopWindow = nullptr;
    hooks.showOtherGamesWindow = nullptr;
    for (const ScreenHooks& h : AddedScreenHooks()) h.clear();
    hooks.showCollectRewardsWindow = nullptr;
    hooks.showCrateOpenWindow = nullptr;
    StartupHooks::Get().windows.showMainMenuWindow = nullptr;
    // At shutdown the WindowController may be gone first; there is then nothing to clear.
    if (WindowController* wc = WindowController::instance) {
        wc->showLoadingCurtain = nullptr;
        wc->showMainMenu = nullptr;
    }
}

// The save warning's conditions are tested left to right and TakeUntold comes last. The single
// telling is therefore not used up while start-up is unfinished or the loading curtain is still
// up.
void UIController::Update() {
    // Once a run: the player learns that progress is not being kept, and why;
    // over the first screen (the menu or a battle), once start-up has shown it.
    if (SaveProblem::Any() && WindowController::instance && SceneController::instance &&
        SceneController::instance->initialised() && !LoadingWindowCtrl::instance && SaveProblem::TakeUntold())
        _ShowSaveProblem();
    if (BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT && Input::GetKeyDown('a'))
        ShowOverlayMessageWindow("Please wait...", 3);
}

ClosableWindowCtrl* UIController::_ShowSaveProblem() {
    // On the pop-up layer, above the menu and the battle overlay.
    auto o = _Options<AlertWindowOptions>("O P");
    // The heading goes into alerttitle, which the alert draws itself; the record's title, meant
    // for the shared title, stays empty. No callbacks are set, so OK has no further action
    // attached.
    o->alerttitle = "PROGRESS NOT SAVED";
    o->message = SaveProblem::Message();
    o->button1String = "OK";
    o->enableCloseButton = true;
    return _Show(AlertWindow, o);
}

// The common exit of the show methods. It returns null when there is no WindowController, so
// callers that keep the window must be ready for null.
ClosableWindowCtrl* UIController::_Show(const std::string& windowPrefab, ClosableWindowOptionsPtr options) {
    WindowController* wc = WindowController::instance;
    if (!wc) {
        Log::Error("No WindowController to show \"" + windowPrefab + "\"");
        return nullptr;
    }
    // Must precede ShowWindow, so that a name without a screen of its own still has a template to
    // open.
    PlaceholderWindowCtrl::RegisterIfMissing(windowPrefab);
    return wc->ShowWindow(windowPrefab, std::move(options));
}

ClosableWindowCtrl* UIController::ShowOverlayMessageWindow(const std::string& message, float autoCloseTime) {
    auto o = _Options<OverlayMessageWindowOptions>("O P", "overlay_message_window");
    o->message = message;
    o->autoCloseTime = autoCloseTime;
    return _Show(OverlayMessageWindow, o);
}

ClosableWindowCtrl* UIController::ShowGameOverlayWindow() {
    // The empty flag string means no background, no buttons and no resource panels around the
    // battle.
    return _Show(GameOverlayWindow, _Options<ClosableWindowOptions>(""));
}

ClosableWindowCtrl* UIController::ShowResultWindow(bool victory) {
    auto o = _Options<ResultWindowOptions>("");
    o->victory = victory;
    return _Show(ResultWindow, o);
}

ClosableWindowCtrl* UIController::ShowMultiplayerResultWindow(bool victory) {
    auto o = _Options<ResultWindowMultiplayerOptions>("");
    o->victory = victory;
    return _Show(ResultWindowMultiplayer, o);
}

ClosableWindowCtrl* UIController::ShowCompanyLogoWindow() {
    return _Show(CompanyLogoWindow, _Options<ClosableWindowOptions>("", "company_logo_window"));
}

ClosableWindowCtrl* UIController::ShowMainMenuWindow() {
    return _Show(MainMenuWindow, _Options<ClosableWindowOptions>("B K Ca Co F T", "main_menu_window"));
}

ClosableWindowCtrl* UIController::ShowBoosterPackPurchaseWindow(int itemId, std::function<void()> OnSuccess) {
    auto o = _Options<BoosterPackPurchaseWindowOptions>("", "boster_pack_purchase_window");
    o->itemId = itemId;
    o->OnSuccess = std::move(OnSuccess);
    return _Show(BoosterPackPurchaseWindow, o);
}

ClosableWindowCtrl* UIController::ShowMissionsWindow() {
    // This record has no singleton key, so the earlier window is closed by hand before a new one
    // opens from the same template. The reference is shared with ShowLocationsWindow, so an open
    // locations view is closed too.
    if (ClosableWindowCtrl* open = _missionsWindow.Get(); Alive(open) && open->IsActive()) open->Close();
    auto o = _Options<MissionsWindowOptions>("K");
    o->isLocationsMode = false;
    ClosableWindowCtrl* w = _Show(MissionsWindow, o);
    _missionsWindow = Ref<ClosableWindowCtrl>(w);
    return w;
}

ClosableWindowCtrl* UIController::ShowCustomBattleWindow() {
    return _Show(CustomBattleWindow, _Options<ClosableWindowOptions>("B K", "custom_battle_window"));
}

ClosableWindowCtrl* UIController::ShowLocationsWindow() {
    auto o = _Options<MissionsWindowOptions>("B K H Ca F", "missions_window");
    // Same template and record type as ShowMissionsWindow; this field alone selects the locations
    // view.
    o->isLocationsMode = true;
    ClosableWindowCtrl* w = _Show(MissionsWindow, o);
    // A null result keeps the earlier reference, so ShowMissionsWindow can still find and close a
    // window that stayed open.
    if (w) _missionsWindow = Ref<ClosableWindowCtrl>(w);
    return w;
}

ClosableWindowCtrl* UIController::ShowTroopsWindow(const std::string& fromWindow) {
    auto o = _Options<TroopsWindowOptions>("B K Ca Co", "units_window");
    o->fromWindow = fromWindow;
    o->isMiniWindow = false;
    return _Show(TroopsWindow, o);
}

ClosableWindowCtrl* UIController::ShowTroopsWindowMini(int itemId) {
    auto o = _Options<TroopsWindowOptions>("B K Co O P");
    // The mini card names the unit to show, while the full window records where it was opened
    // from. Both use the same record type, told apart by isMiniWindow.
    o->selectedItemId = itemId;
    o->isMiniWindow = true;
    return _Show(TroopsWindowMini, o);
}

ClosableWindowCtrl* UIController::ShowDeckWindow(int mission) {
    auto o = _Options<DeckWindowOptions>("B K Co");
    o->mission = mission;
    return _Show(DeckWindow, o);
}

ClosableWindowCtrl* UIController::ShowTruckWindow() {
    return _Show(TruckWindow, _Options<ClosableWindowOptions>("K H Ca Co F T", "truck_window"));
}

ClosableWindowCtrl* UIController::ShowDailyRewardsWindow() {
    return _Show(DailyRewardsWindow, _Options<DailyRewardsWindowOptions>("B K H Ca Co F", "daily_rewards"));
}

ClosableWindowCtrl* UIController::ShowShopWindow(int shopSetId, const std::vector<int>* shopSets, int itemFilter) {
    // Asking for the shop while it is open replaces it, so the new set and filter take effect in a
    // fresh window.
    if (ClosableWindowCtrl* open = _shopWindow.Get(); Alive(open) && open->IsActive()) open->Close();
    auto o = _Options<ShopWindowOptions>("B K Co O");
    o->selectedShopSet = shopSetId;
    // The sets are copied, so the caller's vector only has to live for the duration of this call.
    o->shopSets = shopSets ? *shopSets : std::vector<int>{286, 658};
    o->filterItemId = itemFilter;
    ClosableWindowCtrl* w = _Show(ShopWindow, o);
    _shopWindow = Ref<ClosableWindowCtrl>(w);
    return w;
}

ClosableWindowCtrl* UIController::ShowPauseWindow() {
    // Pausing is refused while the tutorial plays; the null result tells the caller that nothing
    // opened.
    if (BattleHooks::Get().TutorialPlaying()) return nullptr;
    return _Show(PauseWindow, _Options<ClosableWindowOptions>(""));
}

ClosableWindowCtrl* UIController::ShowTutorialWindow(const std::string& caption, const std::string& description,
                                                     const std::string& imageName, bool pauseNeeded) {
    auto o = _Options<TutorialWindowOptions>("", "tutorial_window");
    o->caption = caption;
    o->description = description;
    o->imageName = imageName;
    o->pauseNeeded = pauseNeeded;
    return _Show(TutorialWindow, o);
}

// Returns at once. The window appears after the delay, which is why no window pointer can be
// returned.
void UIController::ShowTutorialMessageWindow(const std::string& message, float delay) {
    StartRoutine(_ShowTutorialMessageAfter(message, delay));
}

// The message is taken by value because the routine outlives the call that started it; a reference
// could point to a destroyed string after the wait.
Routine UIController::_ShowTutorialMessageAfter(std::string message, float delay) {
    co_await WaitForSeconds(delay);
    auto o = _Options<TutorialMessageWindowOptions>("O", "tutorial_message_window");
    o->message = message;
    _Show(TutorialMessageWindow, o);
}

ClosableWindowCtrl* UIController::ShowMultiplayerWindow() {
    return _Show(MultiplayerWindow, _Options<ClosableWindowOptions>("B K H", {}, "MULTIPLAYER"));
}

ClosableWindowCtrl* UIController::ShowLocalGameWindow() {
    return _Show(LocalGameWindow, _Options<ClosableWindowOptions>("B K H", {}, "LOCAL MULTIPLAYER"));
}

ClosableWindowCtrl* UIController::ShowMessageWindow(const std::string& message, float time) {
    // Without P this stays off the pop-up layer, unlike ShowOverlayMessageWindow.
    auto o = _Options<MessageWindowOptions>("O");
    o->message = message;
    o->time = time;
    return _Show(MessageWindow, o);
}

// Both callbacks may be left empty for a button with no action of its own. They are moved into the
// record, which then owns them until the window is done.
ClosableWindowCtrl* UIController::ShowAlertWindow(const std::string& title, const std::string& message,
                                                  const std::string& button1String, const std::string& button2String,
                                                  std::function<void()> button1Callback,
                                                  std::function<void()> button2Callback, bool enableCloseButton) {
    auto o = _Options<AlertWindowOptions>("O");
    o->alerttitle = title;
    o->message = message;
    o->button1String = button1String;
    o->button2String = button2String;
    o->button1Callback = std::move(button1Callback);
    o->button2Callback = std::move(button2Callback);
    o->enableCloseButton = enableCloseButton;
    return _Show(AlertWindow, o);
}

ClosableWindowCtrl* UIController::ShowSettingsWindow() {
    return _Show(SettingsWindow, _Options<SettingsWindowOptions>("B K H", {}, "SETTINGS"));
}

ClosableWindowCtrl* UIController::ShowFeedbackWindow() {
    return _Show(FeedbackWindow, _Options<FeedbackWindowOptions>("B K H", "feedback_window", "FEEDBACK"));
}

ClosableWindowCtrl* UIController::ShowProfileWindow() {
    return _Show(ProfileWindow, _Options<FeedbackWindowOptions>("B K H", "profile_window", "PROFILE"));
}

ClosableWindowCtrl* UIController::ShowMissionLoadingWindow(int mission) {
    auto o = _Options<MissionLoadingWindowOptions>("B", "mission_loading_window");
    o->mission = mission;
    return _Show(MissionLoadingWindow, o);
}

ClosableWindowCtrl* UIController::ShowCollectRewardsWindow(const Data::OrderedMap<int, int>& earnedRewards,
                                                           const Data::OrderedMap<int, int>& earnedGifts,
                                                           bool credited) {
    auto o = _Options<CollectRewardsWindowOptions>("O");
    // Both lists are copied into the record, so the caller may clear its own as soon as this
    // returns.
    o->earnedRewards = earnedRewards;
    o->earnedGifts = earnedGifts;
    o->credited = credited;
    return _Show(CollectRewardsWindow, o);
}

ClosableWindowCtrl* UIController::ShowNewRankWindow(int level) {
    auto o = _Options<NewLevelWindowOptions>("P");
    o->level = level;
    return _Show(NewRankWindow, o);
}

ClosableWindowCtrl* UIController::ShowRateAppWindow() {
    return _Show(RateAppWindow, _Options<RateAppWindowOptions>("Ca Co F O"));
}

ClosableWindowCtrl* UIController::ShowShareAppWindow() {
    return _Show(ShareAppWindow, _Options<ShareAppWindowOptions>("Ca Co F O"));
}

ClosableWindowCtrl* UIController::ShowOtherGamesWindow(int otherGameId) {
    auto o = _Options<OtherGamesWindowOptions>("Ca Co F O");
    o->id = otherGameId;
    return _Show(OtherGamesWindow, o);
}

ClosableWindowCtrl* UIController::ShowFuelRewardAdWindow() {
    return _Show(FuelRewardAdWindow, _Options<RateAppWindowOptions>("Ca Co F O"));
}

ClosableWindowCtrl* UIController::ShowAdWindow(std::function<void()> callback) {
    auto o = _Options<AdWindowOptions>("O");
    o->callback = std::move(callback);
    return _Show(adWindow, o);
}

ClosableWindowCtrl* UIController::ShowLoginWindow() { return _Show(LoginWindow, _Options<ClosableWindowOptions>("B")); }

ClosableWindowCtrl* UIController::ShowPurchaseItemWindow(int shopItemId) {
    auto o = _Options<PurchaseItemWindowOptions>("Ca Co F O");
    o->shopItemId = shopItemId;
    return _Show(PurchaseItemWindow, o);
}

ClosableWindowCtrl* UIController::ShowCrateOpenWindow(int crateId, int count) {
    auto o = _Options<CrateOpenWindowOptions>("O P");
    o->crateId = crateId;
    o->count = count;
    return _Show(CrateOpenWindow, o);
}

ClosableWindowCtrl* UIController::ShowPVPWindow() { return _Show(PVPWindow, _Options<ClosableWindowOptions>("O")); }

ClosableWindowCtrl* UIController::ShowSocialMediaWindow() {
    return _Show(SocialMediaWindow, _Options<ClosableWindowOptions>("O"));
}

ClosableWindowCtrl* UIController::ShowMediationDebuggerWindow() {
    return _Show(MediationDebuggerWindow, _Options<ClosableWindowOptions>("O", "mediation_debugger_window"));
}

ClosableWindowCtrl* UIController::ShowLoadingWindow(std::function<void()> callback) {
    // One curtain at a time. While one is up the request returns null and its callback is not run,
    // so a caller must not count on a screen change it asked for then.
    if (Alive(LoadingWindowCtrl::instance)) return nullptr;
    auto o = _Options<LoadingWindowOptions>("P");
    WindowController* wc = WindowController::instance;
    // Overrides the flag list, which has no Co: the curtain takes over the coin panel's present
    // state, so a visible panel stays visible and a hidden one hidden. Without a WindowController
    // it counts as hidden.
    o->showCoinResourcePanel = wc && wc->CoinResourcePanel && wc->CoinResourcePanel->activeSelf();
    o->callback = std::move(callback);
    return _Show(LoadingWindow, o);
}

// The battle behind the main menu gets no overlay, but the static background is hidden for it as
// well, so that the battle can be seen.
void UIController::OnMissionLoaded() {
    SceneController* director = SceneController::instance;
    if (director && director->currentMissionType != Data::MissionType::LIVE_MAIN_MENU) {
        // A second load without an unload would leave the first overlay behind.
        if (ClosableWindowCtrl* old = _overlay.Get(); Alive(old)) old->Close();
        _overlay = Ref<ClosableWindowCtrl>(ShowGameOverlayWindow());
        // Goes through the class's own instance because the window just opened may be the
        // placeholder banner, in which case there may be no real overlay to tell.
        if (GameOverlayWindowCtrl* overlayWindow = GameOverlayWindowCtrl::instance) overlayWindow->OnMissionLoaded();
    }
    if (BG) BG->SetActive(false);
}

// Also runs after the menu's battle, when no overlay was opened; the close is then skipped and
// only the background comes back.
void UIController::OnMissionUnloaded() {
    if (ClosableWindowCtrl* overlayWindow = _overlay.Get(); Alive(overlayWindow)) overlayWindow->Close();
    _overlay.Reset();
    if (BG) BG->SetActive(true);
}

void UIController::OnUnitReachedTrench(SceneItemBaseCtrl& unit) {
    // Only units whose data has runAndHit set offer a trench action, and only while an overlay is
    // open to show the button.
    if (!unit.itemData || !unit.itemData->runAndHit || !Alive(_overlay.Get())) return;
    // _overlay is held as a general window and may be the placeholder banner, which has no trench
    // buttons; the cast then gives null.
    auto* overlay = dynamic_cast<GameOverlayWindowCtrl*>(_overlay.Get());
    if (!overlay) return;
    overlay->ShowTrenchActionButton(unit.pathwayIndex, unit.currentCoverIndex);
    overlay->RefreshIntelPanel();
}

// Messages that arrive while the tutorial plays are dropped, not kept for later.
void UIController::ShowMessageLog(const std::string& message, Color color, bool topPriority) {
    if (BattleHooks::Get().TutorialPlaying()) return;
    GameObject* container = MessageLogContainer.Get();
    if (!container) return;
    RegisterMessageLogItemIfMissing(MessageLogItem);
    // Trim while three or more lines are shown: the third goes, the first two stay.
    auto liveLines = [container] {
        // Hidden lines and lines being destroyed are left out, so the count matches what the
        // player sees.
        std::vector<GameObject*> lines;
        for (int i = 0; i < container->childCount(); ++i)
            if (GameObject* line = container->GetChild(i); Alive(line) && line->activeSelf()) lines.push_back(line);
        return lines;
    };
    // The list is rebuilt after each removal. With A, B, C and D shown, C goes first, then D moves
    // up to third and goes too; A and B stay, and the new line makes three.
    for (auto lines = liveLines(); lines.size() >= 3; lines = liveLines()) {
        // Hiding the line takes it out of the next count at once, so the loop ends even if the
        // object itself is removed later.
        lines[2]->SetActive(false);
        Destroy(lines[2]);
    }
    GameObject* line = Templates::Instantiate(MessageLogItem, container, true);
    if (!line) return;
    // A priority line goes to the top and pushes the others down, so the next trim removes the
    // lowest of them first.
    if (topPriority) line->SetAsFirstSibling();
    SetMessageLogLine(*line, message, color);
}

// Creates the hint on first use and afterwards only moves and shows it again. The reference
// parameter is the caller's member, so the new object is remembered there; if creation fails, the
// next call tries again.
void UIController::_ShowHint(Ref<GameObject>& hint, const std::string& templ, GameObject* target, float angle) {
    if (!Alive(hint.Get())) {
        WindowController* wc = WindowController::instance;
        GameObject* parent = wc ? wc->Overlay.Get() : nullptr;
        hint = Ref<GameObject>(Templates::Instantiate(templ, parent, true));
        if (!hint) return;
    }
    hint->SetActive(true);
    // The last sibling is drawn on top, so the hint is not covered by anything added to the
    // overlay since it was last shown.
    hint->SetAsLastSibling();
    if (auto* arrow = hint->GetComponent<TutorialArrowCtrl>()) {
        arrow->SetTarget(target);
        arrow->SetAngle(angle);
    }
}

void UIController::ShowTutorialArrow(GameObject* target, float angle) {
    _ShowHint(_tutorialArrowInstance, TutorialArrow, target, angle);
}

void UIController::HideTutorialArrow() {
    // Hidden rather than destroyed, so that _ShowHint can reuse it.
    if (Alive(_tutorialArrowInstance.Get())) _tutorialArrowInstance->SetActive(false);
}

void UIController::ShowTutorialDragNDrop(GameObject* target) {
    _ShowHint(_tutorialDragNDropInstance, TutorialDragNDrop, target, 0);
}

void UIController::HideTutorialDragNDrop() {
    if (Alive(_tutorialDragNDropInstance.Get())) _tutorialDragNDropInstance->SetActive(false);
}

void UIController::ShowPopup(const UIBehaviourOptions& data) {
    if (PopupBlocker) PopupBlocker->SetActive(true);
    GameObject* popup = Templates::Instantiate(PopupComponent, PopupOverlay.Get(), true);
    if (!popup) return;
    _popup = Ref<GameObject>(popup);
    // Looked up by the base class: SetData is virtual, so any element type can serve as the popup
    // and read its own kind of record.
    if (auto* element = popup->GetComponent<UIBehaviour>()) element->SetData(data);
}

// Can be called with no popup open; it then only makes sure the blocker is off.
void UIController::HidePopup() {
    if (Alive(_popup.Get())) Destroy(_popup.Get());
    _popup.Reset();
    if (PopupBlocker) PopupBlocker->SetActive(false);
}

std::shared_ptr<const Sprite> UIController::GetSpriteByName(const std::string& name) {
    for (const auto& s : sprites)
        if (s && s->name == name) return s;
    // Names outside bakedPictures give null without trying to load any art.
    if (std::find(bakedPictures.begin(), bakedPictures.end(), name) == bakedPictures.end()) return nullptr;
    auto sprite = WindowStyle::Art(name);
    // Kept in the list that is searched first above. A failed load is not stored, so a later call
    // tries again.
    if (sprite) sprites.push_back(sprite);
    return sprite;
}

// The pointer leads into the vector itself and is valid only until ArmatureUIPrefabs is changed,
// so use it at once and do not keep it.
const UIController::ArmatureUIPrefab* UIController::GetArmatureUIPrefabById(int id) const {
    for (const auto& p : ArmatureUIPrefabs)
        if (p.itemId == id) return &p;
    return nullptr;
}

// Null when the name is not listed. The result points into ShopItemPrefabs, so the same limit on
// keeping it applies.
const std::string* UIController::GetShopItemPrefabByName(const std::string& name) const {
    for (const auto& p : ShopItemPrefabs)
        if (p == name) return &p;
    return nullptr;
}

Color UIController::GetSkinColor(Data::SkinColor skin) const {
    // The conversion lets one comparison catch both ends: -1 becomes the largest size_t and fails
    // the size test, as does any index past the end. An empty skinColors gives white for every
    // skin.
    const size_t i = size_t(int(skin));
    // Out of range is a caller's fault; white keeps the drawing going.
    return i < skinColors.size() ? skinColors[i] : Color::White();
}
