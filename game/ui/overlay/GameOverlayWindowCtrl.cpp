/*
 * Runs the battle's overlay window: it builds the unit buttons and booster slots, mirrors the
 * director's state in bars, panels and markers, and turns taps into calls on SceneController.
 * SetOptions opens it, builds the contents and installs callbacks in BattleHooks, LocalStore and
 * BoosterPackItemCtrl, through which the battle calls back into the window. OnMissionLoaded
 * follows once the stage is there, because the morale total, the boss bar and late booster slots
 * depend on the director's mission state. Update advances the progress fillers and reads the
 * Escape key, while camera pans reproject everything that is tied to a world position. The static
 * instance is the shared link: the hooks look it up on each call, and only the window that owns it
 * removes them.
 */
#include "game/ui/overlay/GameOverlayWindowCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/opponent/AIController.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/services/AdController.h"
#include "game/services/MediationController.h"
#include "game/storage/LocalStore.h"
#include "game/ui/overlay/BoosterPackItemCtrl.h"
#include "game/ui/overlay/ItemButtonCtrl.h"
#include "game/ui/overlay/MoneyBonusItemTapPointCtrl.h"
#include "game/ui/overlay/OverlayElements.h"
#include "game/ui/overlay/SceneItemTapRegionCtrl.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

// Set by Awake and again by SetOptions, so the window opened last owns it. OnDestroy clears it
// only when it still points to the window being destroyed.
GameOverlayWindowCtrl* GameOverlayWindowCtrl::instance = nullptr;
// Filled by position: show drag hint, hide drag hint, show arrow, hide arrow. The order has to
// match the fields of TutorialHints. UIController::instance is looked up on each call, so a hint
// requested while there is no controller does nothing.
GameOverlayWindowCtrl::TutorialHints GameOverlayWindowCtrl::tutorialHints{
    [](GameObject* on) {
        if (UIController::instance) UIController::instance->ShowTutorialDragNDrop(on);
    },
    [] {
        if (UIController::instance) UIController::instance->HideTutorialDragNDrop();
    },
    [](GameObject* on, float angle) {
        if (UIController::instance) UIController::instance->ShowTutorialArrow(on, angle);
    },
    [] {
        if (UIController::instance) UIController::instance->HideTutorialArrow();
    },
};

namespace {
// These three are ids of market entries, passed to GetMarketItem to get a list of item ids;
// kMortar below is an item id itself and is compared with a button's itemId.
constexpr int kGroundUnitsList = 159, kAirUnitsList = 645, kBoostersList = 451;
constexpr int kMortar = 644;

SceneController* Director() { return SceneController::instance; }
void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
// Null when no engine is current, so callers have to test the result before adding or cancelling a
// timer.
Scheduler* Timers() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->scheduler() : nullptr;
}
// Children go at the end of the frame; they are taken off at once so new ones
// are not found among them.
void ClearChildren(const Ref<GameObject>& parent) {
    if (!parent) return;
    // Counting down keeps the remaining indexes valid even if a child leaves the list during the
    // loop.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        GameObject* child = parent->GetChild(i);
        child->SetActive(false);
        Destroy(child);
    }
}
// Joins base and id with an underscore: "Slot" and 12 give "Slot_12". Each button or slot thus
// gets a name of its own under its container.
std::string NameWithId(const char* base, int id) {
    std::string name(base);
    name += '_';
    name += std::to_string(id);
    return name;
}

// The y of a lane's first waypoint on the loaded stage.
bool FirstPointY(int lane, float& y) {
    // Returns false and leaves y untouched when the director, stage, helper, lane or first point
    // is missing, so callers may use y only after true.
    SceneController* director = Director();
    StageItemBaseCtrl* stage = director ? director->stage() : nullptr;
    WaypointsHelperCtrl* waypoints = stage ? stage->WaypointsHelper.Get() : nullptr;
    if (!waypoints || lane < 0 || lane >= int(waypoints->Pathways.size())) return false;
    const auto& points = waypoints->Pathways[size_t(lane)].Points;
    if (points.empty() || !points.front()) return false;
    y = points.front()->transform().position().y;
    return true;
}

// False as soon as one coordinate is NaN or infinite. Such a point must not reach the camera
// projection or be stored as a target.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void GameOverlayWindowCtrl::Awake() { instance = this; }

void GameOverlayWindowCtrl::OnDestroy() {
    // The listeners and both timers capture this, so they have to be gone before the window is.
    _StopListening();
    if (Scheduler* s = Timers()) {
        if (_instantMessageTimer) s->CancelTimer(_instantMessageTimer);
        if (bossScopeTimer) s->CancelTimer(bossScopeTimer);
    }
    // Another window may already have taken over instance. Clearing the hooks then would cut the
    // battle off from the overlay that is in use.
    if (instance == this) {
        _ClearHooks();
        instance = nullptr;
    }
}

void GameOverlayWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
    SceneController* director = Director();
    // The window can be opened again with state left from an earlier battle, so a running grenade
    // timer is stopped first.
    _StopGranadeProgress();
    SetActive(RealPlayerIndicator, false);
    const bool multiplayer = director && director->isOnMultiplayerMode;
    SetActive(MultiplayerComponents, multiplayer);
    // Pause and exit exclude each other: a multiplayer battle offers leaving, every other battle
    // offers pausing.
    SetActive(PauseButton, !multiplayer);
    SetActive(ExitGameButton, multiplayer);
    if (multiplayer) {
        const MultiplayerController* mc = MultiplayerController::instance;
        if (UserComponentText) UserComponentText->SetText(mc ? mc->player.nickname : std::string());
        if (EnemyComponentText) EnemyComponentText->SetText(mc ? mc->opponent.nickname : std::string());
        SetActive(UserComponent, true);
        SetActive(EnemyComponent, true);
        SetActive(RealPlayerIndicator, true);
    }

    // Has to come before _LoadItemButtons, which may register a new OnDropEnemy listener. It also
    // keeps a second SetOptions from adding a second pan listener.
    _StopListening();
    trenchActionButtons.container = TrenchActionButtonsContainer;
    _LoadItemButtons();
    _LoadBoosterPackButtons();

    if (CameraController* camera = CameraController::instance)
        _panToken = camera->OnUpdateScenePan.Add([this] { OnUpdateScenePan(); });

    SetActive(FinishButton, BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT);
    // The bar is switched on by mission type alone; the boss it shows is bound later, by
    // OnMissionLoaded or the overlayBindBossHealthBar hook.
    if (BossHealthComponent)
        BossHealthComponent->gameObject()->SetActive(director &&
                                                     director->currentMissionType == Data::MissionType::BOSSES);
    SetActive(BossScope, false);
    SetActive(BottomContainer, true);
    SetActive(BottomContainerForCustomBattle, false);
    SetActive(CustomBattlePlayButton, false);
    SetActive(MessagePanel, true);
    SetActive(ClickRegion, false);
    if (InstantMessageText) InstantMessageText->gameObject()->SetActive(false);

    if (MediationController::instance) MediationController::instance->HideBannerAd();
    // Courage for an ad: only when the configuration allows it, from mission 4 on.
    SetActive(CouragePointsByRewardedAdButton, false);
    const Items* items = Items::instance;
    if (items && items->breadByAdsEnabled && director && director->currentMission > 3) {
        SetActive(CouragePointsByRewardedAdButton, true);
        // The button starts with an empty filler, so the first ad also has to wait out the full
        // progress time.
        _StartCourageAdProgress();
    }
    if (CouragePointsByRewardedAdCountText && items)
        CouragePointsByRewardedAdCountText->SetText(std::to_string(items->courageRewardedAdRewardCount));
    // Installed last, so a battle event that arrives through the hooks finds the buttons and
    // panels already set up.
    _SetHooks();
}

void GameOverlayWindowCtrl::Close() {
    // Listeners go as soon as closing starts, since the object may live on for a while and should
    // not react to pans or enemy drops. The hooks stay until OnDestroy; overlayExists reports
    // false once isClosing is set.
    _StopListening();
    ClosableWindowCtrl::Close();
}

// May be called repeatedly: a token of 0 means not registered. If the camera or director is
// already gone, only the token is reset.
void GameOverlayWindowCtrl::_StopListening() {
    if (_panToken) {
        if (CameraController* camera = CameraController::instance) camera->OnUpdateScenePan.Remove(_panToken);
        _panToken = 0;
    }
    if (_dropEnemyToken) {
        if (SceneController* director = Director()) director->OnDropEnemy.Remove(_dropEnemyToken);
        _dropEnemyToken = 0;
    }
}

// The lambdas capture nothing and read instance when they run, so a newer window receives the
// calls without registering again. Whatever is installed here must also be reset in _ClearHooks.
void GameOverlayWindowCtrl::_SetHooks() {
    // A bought or spent booster shows on its slot at once.
    if (LocalStore* store = LocalStore::instance)
        store->hooks.refreshBoosterPackItemsCount = [] {
            if (instance) instance->RefreshBoosterPackItemsCount();
        };
    BattleHooks& h = BattleHooks::Get();
    // This hook tests instance itself; most of the others below use it directly. They may be
    // called only while a window exists, which is what this one answers.
    h.overlayExists = [] { return instance && !instance->isClosing && instance->IsActive(); };
    h.overlayRefreshMorale = [] { instance->RefreshMorale(); };
    h.overlayRefreshItemButtons = [] { instance->RefreshItemButtons(); };
    // The hook passes colour before seconds while the method takes time before colour, so the
    // arguments are swapped here.
    h.overlayShowInstantMessage = [](const std::string& text, Color color, float seconds) {
        instance->ShowInstantMessage(text, seconds, color);
    };
    h.overlayOnUnitKilled = [](SceneItemBaseCtrl&) { instance->OnUnitKilled(); };
    h.overlayClose = [] { instance->Close(); };
    h.overlayStartUnitButtonCooldown = [](int itemId) { instance->StartUnitButtonCooldown(itemId); };
    h.overlayShowTargetItem = [](bool show, Vector3 point, bool allowed) {
        instance->ShowTargetItem(show, point, allowed);
    };
    h.overlayOnSelectUnitBunch = [] { instance->OnSelectUnitBunch(); };
    h.overlayBindBossHealthBar = [](SceneItemBaseCtrl& boss) {
        if (instance->BossHealthComponent) instance->BossHealthComponent->SetData(&boss);
    };
    h.overlayRefreshBossHealthBar = [] {
        if (instance->BossHealthComponent) instance->BossHealthComponent->Refresh();
    };
    h.overlayOnArtilleryMode = [] { instance->OnArtilleryMode(); };
    h.overlayOnExitArtilleryMode = [] { instance->OnExitArtilleryMode(); };
    h.overlayOnAircraftMode = [] { instance->OnAircraftMode(); };
    h.overlayOnExitAircraftMode = [] { instance->OnExitAircraftMode(); };
    h.overlayResetArtilleryRangeCirclePosition = [] { instance->ResetArtilleryRangeCirclePosition(); };
    h.overlayRefreshBoosterPackButtons = [] { instance->RefreshBoosterPackButtons(); };
    // Hands the battle a plain GameObject instead of the control type, or null when no tap point
    // could be created.
    h.overlayCreateMoneyBonusItemTapPoint = [](SceneItemBaseCtrl& box) -> GameObject* {
        MoneyBonusItemTapPointCtrl* point = instance->CreateMoneyBonusItemTapPoint(box);
        return point ? point->gameObject() : nullptr;
    };
    h.overlayCreateSceneItemTapRegion = [](SceneItemBaseCtrl& unit) { instance->CreateSceneItemTapRegion(unit); };
    h.overlayRefreshTrenchActionButtons = [] { instance->RefreshTreanchActionButtons(); };
    h.overlayHideTrenchActionButton = [](int p, int t) { instance->HideTrenchActionButton(p, t); };
    h.overlayOnTimeout = [] { instance->OnTimeout(); };
    h.overlayShowBossScope = [] { instance->ShowBossScope(); };
    h.overlayShowDialogue = [](SceneItemBaseCtrl& unit) { instance->ShowDialogue(unit); };
    // Without a director both booster callbacks answer false: nothing is used and no booster
    // counts as active.
    BoosterPackItemCtrl::dropBoosterPack = [](int itemId) {
        return Director() && Director()->DropBoosterPacks(itemId);
    };
    BoosterPackItemCtrl::boosterActive = [](int itemId) {
        return Director() && Director()->IsBoosterPackActive(itemId);
    };
}

// Mirror of _SetHooks. A hook left behind would run with a null instance, so a hook added there
// needs its line here too.
void GameOverlayWindowCtrl::_ClearHooks() {
    if (LocalStore* store = LocalStore::instance) store->hooks.refreshBoosterPackItemsCount = nullptr;
    BattleHooks& h = BattleHooks::Get();
    h.overlayExists = nullptr;
    h.overlayRefreshMorale = nullptr;
    h.overlayRefreshItemButtons = nullptr;
    h.overlayShowInstantMessage = nullptr;
    h.overlayOnUnitKilled = nullptr;
    h.overlayClose = nullptr;
    h.overlayStartUnitButtonCooldown = nullptr;
    h.overlayShowTargetItem = nullptr;
    h.overlayOnSelectUnitBunch = nullptr;
    h.overlayBindBossHealthBar = nullptr;
    h.overlayRefreshBossHealthBar = nullptr;
    h.overlayOnArtilleryMode = h.overlayOnExitArtilleryMode = nullptr;
    h.overlayOnAircraftMode = h.overlayOnExitAircraftMode = nullptr;
    h.overlayResetArtilleryRangeCirclePosition = nullptr;
    h.overlayOnTimeout = nullptr;
    h.overlayShowBossScope = nullptr;
    h.overlayShowDialogue = nullptr;
    h.overlayRefreshBoosterPackButtons = nullptr;
    h.overlayCreateMoneyBonusItemTapPoint = nullptr;
    h.overlayCreateSceneItemTapRegion = nullptr;
    h.overlayRefreshTrenchActionButtons = nullptr;
    h.overlayHideTrenchActionButton = nullptr;
    BoosterPackItemCtrl::dropBoosterPack = nullptr;
    BoosterPackItemCtrl::boosterActive = nullptr;
}

// ---- Unit buttons and booster slots ----

void GameOverlayWindowCtrl::_LoadItemButtons() {
    ClearChildren(BottomContainer);
    // The list is emptied before the checks below, so an early return leaves no references to
    // buttons that ClearChildren has just destroyed.
    _itemButtons.clear();
    SceneController* director = Director();
    const Items* items = Items::instance;
    if (!director || !items || !BottomContainer) return;
    std::vector<int> ids;
    // Button order follows the market lists, ground units before air units, not the order in which
    // troops were selected. If the lists held {56, 60} and {644} and the selection were {644, 56},
    // the buttons would come out as 56, 644. A selected troop that is in neither list gets no
    // button.
    for (int list : {kGroundUnitsList, kAirUnitsList}) {
        const Data::MarketItemData* market = items->GetMarketItem(list);
        if (!market) continue;
        for (int id : market->GetItems())
            if (std::find(director->selectedTroops.begin(), director->selectedTroops.end(), id) !=
                director->selectedTroops.end())
                ids.push_back(id);
    }
    for (int id : ids) {
        GameObject* object = Templates::Instantiate(kItemButtonTemplate, BottomContainer.Get(), true);
        auto* button = object ? object->GetComponent<ItemButtonCtrl>() : nullptr;
        if (!button) continue;
        object->SetName(NameWithId(kItemButtonTemplate, id));  // scripts press it by name
        button->SetData(id);
        _itemButtons.push_back(Ref<ItemButtonCtrl>(button));
    }
    const int mission = director->currentMission;
    const bool campaign = director->currentMissionType == Data::MissionType::CAMPAIGN;
    // In campaign mission 1 the mortar button is hidden and nothing here brings it back. In
    // mission 2 it stays hidden until the first enemy drop.
    if (ItemButtonCtrl* mortar = GetItemButton(kMortar); mortar && campaign && (mission == 1 || mission == 2)) {
        mortar->gameObject()->SetActive(false);
        if (mission == 2) {
            _dropEnemyToken = director->OnDropEnemy.Add([this] {
                // The listener works once: it removes itself and zeroes the token, so later drops
                // do not restart the tutorial and _StopListening has nothing left to remove.
                if (SceneController* d = Director(); d && _dropEnemyToken) d->OnDropEnemy.Remove(_dropEnemyToken);
                _dropEnemyToken = 0;
                // The button is looked up again rather than captured, because the list may have
                // been rebuilt since the listener was added.
                if (ItemButtonCtrl* b = GetItemButton(kMortar)) {
                    b->gameObject()->SetActive(true);
                    b->StopProgressForPrepare();
                    b->ShowTutorialIfNeeded();
                }
            });
        }
    }
}

void GameOverlayWindowCtrl::_LoadBoosterPackButtons() {
    SceneController* director = Director();
    // Cleared before the checks, so the list stays empty when the war has not started.
    // OnMissionLoaded takes an empty list as the sign to try again.
    BoosterPackItems.clear();
    if (!director || !director->warStarted) return;
    const int mission = director->currentMission;
    // The first two campaign missions get no booster slots, even when this is called after the war
    // has started.
    if (director->currentMissionType == Data::MissionType::CAMPAIGN && (mission == 1 || mission == 2)) return;
    ClearChildren(BoosterPacksPanel);
    ClearChildren(ActivedBoosterPacksPanel);
    const Items* items = Items::instance;
    const Data::MarketItemData* market = items ? items->GetMarketItem(kBoostersList) : nullptr;
    if (market && BoosterPacksPanel) {
        // Without a store the rank is 0, so only boosters with an unlock rank of 0 or less appear,
        // each with a count of 0.
        const int rank = LocalStore::instance ? LocalStore::instance->currentRank() : 0;
        for (int id : market->GetItems()) {
            const Data::BoosterPackItemData* record = items->GetBoosterPackItem(id);
            // The unlock rank itself is enough: a booster with unlockRank 3 is skipped at rank 2
            // and shown at rank 3. Ids without a booster record are skipped as well.
            if (!record || record->unlockRank > rank) continue;
            GameObject* object = Templates::Instantiate(kBoosterPackItemTemplate, BoosterPacksPanel.Get(), true);
            auto* slot = object ? object->GetComponent<BoosterPackItemCtrl>() : nullptr;
            if (!slot) continue;
            object->SetName(NameWithId(kBoosterPackItemTemplate, id));
            BoosterPackItemOptions options;
            options.itemId = id;
            options.count = LocalStore::instance ? LocalStore::instance->GetBoosterCount(id) : 0;
            slot->SetData(options);
            BoosterPackItems.push_back(Ref<BoosterPackItemCtrl>(slot));
        }
    }
    SetActive(BoosterPacksPanel, true);
}

// Returns the first button with this id, or null when the troop was not selected or its button
// could not be created. Callers have to test the result.
ItemButtonCtrl* GameOverlayWindowCtrl::GetItemButton(int itemId) const {
    for (const auto& b : _itemButtons)
        if (b && b->itemId == itemId) return b.Get();
    return nullptr;
}

// Does nothing before the war starts, so the buttons keep the state SetData gave them. The sniper
// indicators are left alone when newWorldOrder is set.
void GameOverlayWindowCtrl::RefreshItemButtons() {
    SceneController* director = Director();
    if (!director || !director->warStarted) return;
    for (const auto& b : _itemButtons)
        if (b) b->RefreshState();
    if (!BuildConfig::newWorldOrder) {
        SetActive(SniperUserIndicator, director->userSniperPresence);
        SetActive(SniperEnemyIndicator, director->enemySniperPresence);
    }
}

// Passes true to ChangeState for the button given as filter and false to the others. With a null
// filter, every button gets false.
void GameOverlayWindowCtrl::DeactivateAllItemButtons(ItemButtonCtrl* filter) {
    for (const auto& b : _itemButtons)
        if (b) b->ChangeState(b.Get() == filter);
}

// Drag-and-drop buttons are left out here; StartUnitButtonCooldown starts the progress of a single
// button without that exception.
void GameOverlayWindowCtrl::StartProgressForAllItemButtons() {
    for (const auto& b : _itemButtons)
        if (b && !b->isDragAndDrop()) b->StartProgressForPrepare();
}

void GameOverlayWindowCtrl::StartUnitButtonCooldown(int itemId) {
    if (ItemButtonCtrl* b = GetItemButton(itemId)) b->StartProgressForPrepare();
}

// Leaves only the button of item 56 active. The others are hidden, not removed, so they stay in
// _itemButtons and can be shown again.
void GameOverlayWindowCtrl::LoadForTutorialSoldiersStep1() {
    for (const auto& b : _itemButtons)
        if (b) b->gameObject()->SetActive(b->itemId == 56);
}

void GameOverlayWindowCtrl::ShowAll(bool isTrue) {
    if (!BuildConfig::newWorldOrder) SetActive(CourageResourcePanel, isTrue);
    SetActive(PauseButton, isTrue);
    SceneController* director = Director();
    const bool custom = director && director->currentMissionType == Data::MissionType::CUSTOM;
    // In a custom battle the unit bar stays hidden even when everything else is shown.
    SetActive(BottomContainer, isTrue && !custom);
}

void GameOverlayWindowCtrl::ShowBottomContainer(bool isTrue) { SetActive(BottomContainer, isTrue); }
void GameOverlayWindowCtrl::ShowClickRegion() {
    // The region has to be active before it is fitted, because _FitClickRegion returns at once for
    // an inactive one.
    SetActive(ClickRegion, true);
    _FitClickRegion();
}

void GameOverlayWindowCtrl::_FitClickRegion() {
    // This also runs on every camera pan, so a hidden region costs no projection work.
    if (!ClickRegion || !ClickRegion->activeSelf()) return;
    auto* region = ClickRegion->GetComponent<RectTransform>();
    auto* middle = MiddleContainer ? MiddleContainer->GetComponent<RectTransform>() : nullptr;
    Rect near, far;
    // The region spans lanes 0 to 2. Without either lane's rectangle it keeps its previous place
    // and size.
    if (!region || !middle || !LaneScreenRect(0, near) || !LaneScreenRect(2, far)) return;
    Vector2 bottom, top;
    const float x = near.x + near.width / 2;
    // The lower edge is the lowest of both rectangles and the upper edge the highest, so it does
    // not matter which lane is drawn above the other. The x only serves the conversion; the width
    // comes from the anchors below.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(middle, {x, std::min(near.y, far.y)}, bottom) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(middle, {x, std::max(near.yMax(), far.yMax())}, top))
        return;
    // Anchored along the container's bottom edge, across its whole width.
    const Rect area = middle->rect();
    // Local y values are relative to the container's pivot, so subtracting area.y turns them into
    // a distance from the bottom edge. With area.y = -300, bottom.y = -100 and top.y = 150, the
    // region starts 200 above the edge and is 250 high.
    region->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, bottom.y - area.y}, {0, top.y - bottom.y});
}

// Builds a world box around the lane's waypoints and covers and projects two opposite corners to
// the screen. On false, out is left unchanged.
bool GameOverlayWindowCtrl::LaneScreenRect(int lane, Rect& out) {
    SceneController* director = Director();
    StageItemBaseCtrl* stage = director ? director->stage() : nullptr;
    WaypointsHelperCtrl* waypoints = stage ? stage->WaypointsHelper.Get() : nullptr;
    Camera* camera = Camera::main();
    if (!waypoints || !camera || lane < 0 || lane >= int(waypoints->Pathways.size())) return false;
    const auto& path = waypoints->Pathways[size_t(lane)];
    float xMin = 0, xMax = 0, y = 0;
    bool any = false;
    // Widens the x range with each existing point, while y comes from the first one alone. The any
    // flag lets the first point set the range, so the starting zeros never count as a position.
    auto take = [&](const Ref<GameObject>& point) {
        if (!point) return;
        const Vector3 p = point->transform().position();
        xMin = any ? std::min(xMin, p.x) : p.x;
        xMax = any ? std::max(xMax, p.x) : p.x;
        if (!any) y = p.y;
        any = true;
    };
    for (const auto& point : path.Points) take(point);
    for (const auto& cover : path.Covers) take(cover);
    if (!any) return false;
    // A trench reaches this far under its lane's line, a soldier this far above it.
    constexpr float kBelow = 0.45f, kAbove = 1.15f;
    // For points from x = -4 to 6 on a line at y = 1, the projected corners are (-4, 0.55) and (6,
    // 2.15).
    const Vector3 a = camera->WorldToScreenPoint({xMin, y - kBelow, 0});
    const Vector3 b = camera->WorldToScreenPoint({xMax, y + kAbove, 0});
    // Taking minimum and absolute difference keeps width and height non-negative whichever way the
    // corners land on the screen.
    out = Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return true;
}
void GameOverlayWindowCtrl::HideClickRegion() { SetActive(ClickRegion, false); }
// Acts on the courage panel, whatever the name says, and does nothing when newWorldOrder is set.
void GameOverlayWindowCtrl::ShowMoneyResourcePanel(bool isTrue) {
    if (!BuildConfig::newWorldOrder) SetActive(CourageResourcePanel, isTrue);
}
void GameOverlayWindowCtrl::ShowCoinResourcePanel(bool isTrue) { SetActive(CoinResourcePanel, isTrue); }

// An itemId of -1 ends the drag and hides the circle. Otherwise the circle shows only for items
// whose record sets dragRangeFromFrontUnit; an unknown id hides it too.
void GameOverlayWindowCtrl::ReadyDragAndDropUnit(int itemId) {
    if (BuildConfig::newWorldOrder || !RangeCircle) return;
    if (itemId == -1) {
        RangeCircle->gameObject()->SetActive(false);
        return;
    }
    const Data::SceneItemData* rec = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    RangeCircle->gameObject()->SetActive(rec && rec->dragRangeFromFrontUnit);
}

// Only drag-and-drop items are passed on to the director from here; for other buttons this handler
// does nothing.
void GameOverlayWindowCtrl::OnClickItemButton(ItemButtonCtrl& button) {
    const Data::SceneItemData* rec = button.GetItemData();
    if (rec && rec->dragAndDrop && Director()) Director()->ReadyDragAndDropUnit(button.itemId);
}

void GameOverlayWindowCtrl::OnClickSpecialItemButton(int itemId) {
    if (Director()) Director()->DropUnit(itemId);
}

// ---- Artillery and aircraft modes ----

void GameOverlayWindowCtrl::OnClickSpecialActionButton(int itemId) {
    if (Director()) Director()->DropSpecialItem(itemId);
    // Spending changes what can be paid for, so the buttons are updated at once instead of with
    // the next Update.
    RefreshSpecialButtons();
}

// An unknown id, or a missing Items instance, counts as not available.
bool GameOverlayWindowCtrl::IsSpecialItemAvailable(int itemId) {
    const Data::SceneItemData* record = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    return record && IsSpecialItemAvailable(*record);
}

// The general conditions come first: a running war, enough of the record's cost type and the
// item's own requirement. The mask, artillery and fighter jet are then refused while their effect
// or mode is already active.
bool GameOverlayWindowCtrl::IsSpecialItemAvailable(const Data::SceneItemData& record) {
    SceneController* director = Director();
    const int itemId = record.itemId;
    if (!director || !director->warStarted || director->warEnded) return false;
    if (!director->IsCostAvailable(record.cost.costType, record.cost.cost)) return false;
    if (!director->IsSpecialItemRequirementMet(itemId)) return false;
    if (itemId == SceneItemIds::MASK) return !director->isMaskActivatedUser;
    if (itemId == SceneItemIds::USER_ARTILLERY) return !director->isArtilleryModeActive;
    if (itemId == SceneItemIds::FIGHTER_JET) return !director->isAircraftModeActive;
    return true;
}

void GameOverlayWindowCtrl::RefreshSpecialButtons() {
    SceneController* director = Director();
    for (SpecialButton& b : specialButtons) {
        const Data::SceneItemData* record = Items::instance ? Items::instance->GetSceneItemById(b.itemId) : nullptr;
        if (!record) continue;
        // Price colour and opacity answer different questions. With enough points but artillery
        // mode already active, the artillery button is dimmed to 0.5 while its price keeps the
        // normal colour.
        const bool payable = director && director->IsCostAvailable(record->cost.costType, record->cost.cost);
        const bool available = IsSpecialItemAvailable(*record);
        if (b.group) b.group->alpha = available ? 1.f : 0.5f;
        if (Text* price = b.price.Get()) {
            const std::string amount = std::to_string(record->cost.cost);
            // Update calls this every frame, so the text is set only when the amount has changed.
            if (price->text != amount) price->SetText(amount);
            price->color = payable ? Color::Rgba8(206, 193, 150) : Color::Rgba8(226, 96, 72);
        }
    }
}

void GameOverlayWindowCtrl::OnArtilleryMode() {
    ShowBottomContainer(false);
    SetActive(SpecialItemModeExitButton, true);
    if (RangeCircle) RangeCircle->gameObject()->SetActive(true);
    ResetArtilleryRangeCirclePosition();
}

// Undoes OnArtilleryMode and also hides the target marker, which ShowTargetItem may have switched
// on while the mode ran.
void GameOverlayWindowCtrl::OnExitArtilleryMode() {
    ShowBottomContainer(true);
    SetActive(SpecialItemModeExitButton, false);
    if (RangeCircle) RangeCircle->gameObject()->SetActive(false);
    if (TargetItem) TargetItem->gameObject()->SetActive(false);
}

void GameOverlayWindowCtrl::OnAircraftMode() {
    ShowBottomContainer(false);
    SetActive(SpecialItemModeExitButton, true);
}

void GameOverlayWindowCtrl::OnExitAircraftMode() {
    ShowBottomContainer(true);
    SetActive(SpecialItemModeExitButton, false);
    if (TargetItem) TargetItem->gameObject()->SetActive(false);
}

// Ends at most one mode per press, artillery before aircraft. The overlay's own changes are undone
// in OnExitArtilleryMode and OnExitAircraftMode, which are reached through the hooks, not here.
void GameOverlayWindowCtrl::OnClickSpecialItemModeExitButton() {
    SceneController* director = Director();
    if (!director) return;
    if (director->isArtilleryModeActive) director->ExitArtillery();
    else if (director->isAircraftModeActive) director->ExitAircraft();
}

// Goes from world to screen to the local space of MiddleContainer, the space in which the marker
// and the range circle are placed. Callers may use local only after true.
bool GameOverlayWindowCtrl::_WorldToMiddle(Vector3 world, Vector2& local) const {
    auto* middle = MiddleContainer ? MiddleContainer->GetComponent<RectTransform>() : nullptr;
    Camera* camera = Camera::main();
    if (!middle || !camera || !Finite(world)) return false;
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(middle, {screen.x, screen.y}, local);
}

void GameOverlayWindowCtrl::ShowTargetItem(bool isTrue, Vector3 position, bool allowed) {
    // A point that is not finite hides the marker and leaves the last stored target as it was.
    if (!Finite(position)) isTrue = false;
    float y = position.y;
    float a = 0, b = 0;
    // Keeps the target between the first points of lanes 0 and 2: with lanes at y = 1 and 3, a y
    // of 5 becomes 3. The bounds are sorted because std::clamp needs the lower one first. If a
    // lane is missing, y stays as given.
    if (FirstPointY(0, a) && FirstPointY(2, b)) y = std::clamp(y, std::min(a, b), std::max(a, b));
    if (Finite(position)) _targetItemTargettedPosition = Vector3(position.x, y, position.z);
    if (!TargetItem) return;
    TargetItem->gameObject()->SetActive(isTrue);
    if (TargetItemImage) TargetItemImage->color = allowed ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    if (BuildConfig::newWorldOrder) TargetItem->SetLocalScale({2.5f, 2.5f});
    // Comes after SetActive, since the position is not updated while the marker is inactive.
    ResetArtilleryTargetItemPosition();
}

// Projects the stored world point again, so the marker stays over the same spot of the stage while
// the camera moves.
void GameOverlayWindowCtrl::ResetArtilleryTargetItemPosition() {
    if (!TargetItem || !TargetItem->gameObject()->activeSelf()) return;
    Vector2 local;
    if (_WorldToMiddle(_targetItemTargettedPosition, local)) TargetItem->anchoredPosition = local;
}

void GameOverlayWindowCtrl::ResetArtilleryRangeCirclePosition() {
    SceneController* director = Director();
    // The circle is centred on the artillery officer; without one it stays where it was.
    if (!RangeCircle || !director || !director->artilleryOfficer) return;
    Vector2 local;
    if (_WorldToMiddle(director->artilleryOfficer->GetPosition(), local)) RangeCircle->anchoredPosition = local;
}

// Camera pans move the stage under a fixed overlay, so each element tied to a world position is
// placed again here. An element added later that follows the stage needs its call here as well.
void GameOverlayWindowCtrl::OnUpdateScenePan() {
    ++_panUpdates;
    SceneController* director = Director();
    if (!director || !director->stage()) return;
    ResetTrenchActionButtonPositions();
    ResetArtilleryTargetItemPosition();
    ResetArtilleryRangeCirclePosition();
    _FitClickRegion();
}

// ---- Mission, morale and intel ----

void GameOverlayWindowCtrl::OnMissionLoaded() {
    if (TargetItem) TargetItem->gameObject()->SetActive(false);
    SetActive(TimeoutCatastropheOverlay, false);
    InitTrenchActionButtons();
    SceneController* director = Director();
    // The player's morale at this moment becomes the full value for both bars. It has to be read
    // before RefreshMorale, which does nothing while the total is 0 or less.
    totalMorale = director ? director->moraleUser() : 0;
    // The booster slots wait for the war to start; a mission shown after it did gets them now.
    if (BoosterPackItems.empty()) _LoadBoosterPackButtons();
    // The stage places a boss before the overlay opens: the bar takes it here.
    if (BossHealthComponent && director && director->currentMissionType == Data::MissionType::BOSSES) {
        // There is no early exit, so with several living bosses the bar ends up with the last one
        // in pool order.
        for (int i = 0; i < director->enemyUnitsPooler.Count(); ++i)
            if (SceneItemBaseCtrl* u = director->enemyUnitsPooler.At(i); u && u->IsLive() && u->isBoss)
                BossHealthComponent->SetData(u);
    }
    RefreshMorale();
    RefreshItemButtons();
    RefreshIntelPanel();
}

// Both sides are measured against the same total: with a total of 200, a user morale of 150 gives
// 0.75 and an enemy morale of 50 gives 0.25.
void GameOverlayWindowCtrl::RefreshMorale() {
    SceneController* director = Director();
    if (!director || totalMorale <= 0) return;
    if (MoraleProgressBarUser) MoraleProgressBarUser->SetProgress(float(director->moraleUser()) / float(totalMorale));
    if (MoraleProgressBarEnemy)
        MoraleProgressBarEnemy->SetProgress(float(director->moraleEnemy()) / float(totalMorale));
}

void GameOverlayWindowCtrl::RefreshIntelPanel() {
    SceneController* director = Director();
    if (!director) return;
    // A squad with no units left is deselected before anything is shown, so the action buttons
    // never appear for an empty squad.
    if (director->selectedBunchId != -1 && director->GetRemainingBunchUnitCount(director->selectedBunchId) <= 0)
        director->selectedBunchId = -1;
    const bool squad = director->selectedBunchId != -1;
    if (squad) {
        // The filler is stopped first and started again only if this squad is attacking and still
        // has to wait. Otherwise the wait of a previously selected squad would stay on the button.
        _StopGranadeProgress();
        const float wait = director->GetGranadeWaitTimeForBunch(director->selectedBunchId);
        if (director->IsBunchIsInAttack(director->selectedBunchId) && wait > 0) _StartGranadeProgress(wait);
    }
    if (UnitActionMoveButton) UnitActionMoveButton->gameObject()->SetActive(squad);
    if (UnitActionGranadeButton) UnitActionGranadeButton->gameObject()->SetActive(squad);
    const bool unitSelected = director->selectedUnitId != -1;
    if (IntelMessageHeadingText) {
        // The hint texts and the squad's action buttons replace each other. Without a squad, the
        // wording depends on whether a single unit is selected.
        IntelMessageHeadingText->gameObject()->SetActive(!squad);
        IntelMessageHeadingText->SetText(unitSelected ? "Select a Deployment Zone" : "Select a Unit");
    }
    if (IntelMessageDescriptionText) {
        IntelMessageDescriptionText->gameObject()->SetActive(!squad);
        IntelMessageDescriptionText->SetText(unitSelected ? "Press again to cancel."
                                                          : "Click on a squad to select it.");
    }
}

void GameOverlayWindowCtrl::_StartGranadeProgress(float remaining) {
    const float d = Items::instance ? float(Items::instance->granadeWaitTime) : 20.f;
    _granadeProgressDuration = d;
    // The start is set back by the time already waited, so Update needs no separate case for a
    // wait in progress. With d = 20 and remaining = 5 the start lies 15 seconds back, the filler
    // shows 0.25 and the progress ends 5 seconds later.
    _granadeProgressStartTime = Time::time() - double(d - remaining);
    _granadeProgressStarted = true;
    if (UnitActionGranadeProgressFiller) UnitActionGranadeProgressFiller->gameObject()->SetActive(true);
}

void GameOverlayWindowCtrl::_StopGranadeProgress() {
    _granadeProgressStarted = false;
    if (UnitActionGranadeProgressFiller) UnitActionGranadeProgressFiller->gameObject()->SetActive(false);
}

void GameOverlayWindowCtrl::OnClickUnitActionMoveButton() {
    SceneController* director = Director();
    // The button's opacity doubles as its enabled state: anything other than exactly 1 makes the
    // tap do nothing. The grenade button follows the same rule.
    if (!director || !UnitActionMoveButton || UnitActionMoveButton->alpha != 1.f) return;
    director->OpenCoverForBunchUser(director->selectedBunchId);
    // The order may change the squad's state, so the panel is read again before the tutorial is
    // told about the tap.
    RefreshIntelPanel();
    if (director->currentMission == 1 && BattleHooks::Get().TutorialPlaying())
        CallHook(BattleHooks::Get().tutorialOnClickUnitActionMoveButton);
}

void GameOverlayWindowCtrl::OnClickUnitActionGranadeButton() {
    SceneController* director = Director();
    if (!director || !UnitActionGranadeButton || UnitActionGranadeButton->alpha != 1.f) return;
    if (director->selectedBunchId != -1) director->DropGranadeFromBunch(director->selectedBunchId);
    RefreshIntelPanel();
}

// ---- Messages, boss, dialogue, time-out ----

void GameOverlayWindowCtrl::ShowInstantMessage(const std::string& message, float time, Color color) {
    if (!InstantMessageText) return;
    InstantMessageText->SetText(message);
    InstantMessageText->color = color;
    InstantMessageText->gameObject()->SetActive(true);
    Scheduler* s = Timers();
    if (!s) return;
    // The timer of an earlier message would hide the new one too soon. With a 3 second message at
    // 0 and another at 2, the text would vanish at 3 instead of 5.
    if (_instantMessageTimer) s->CancelTimer(_instantMessageTimer);
    Ref<Text> label = InstantMessageText;
    _instantMessageTimer = s->AddTimer(
        time,
        [this, label] {
            // The handle is reset when the timer fires, so neither a later message nor OnDestroy
            // cancels a timer that has already run.
            _instantMessageTimer = {};
            if (label) label->gameObject()->SetActive(false);
        },
        false, gameObject());
}

// The overlay stays up until OnMissionLoaded hides it for the next mission.
void GameOverlayWindowCtrl::OnTimeout() { SetActive(TimeoutCatastropheOverlay, true); }

// Each call adds a new bubble under MiddleContainer and binds it to the target unit; nothing is
// created without that container.
void GameOverlayWindowCtrl::ShowDialogue(SceneItemBaseCtrl& target) {
    if (!MiddleContainer) return;
    GameObject* object = Templates::Instantiate(kDialogueTemplate, MiddleContainer.Get(), true);
    if (auto* bubble = object ? object->GetComponent<DialogueComponentCtrl>() : nullptr) bubble->SetData(&target);
}

void GameOverlayWindowCtrl::ShowBossScope() {
    SetActive(BossScope, true);
    Scheduler* s = Timers();
    if (!s) return;
    // A second call while the scope is visible starts the 4 seconds anew instead of letting the
    // first timer end them early.
    if (bossScopeTimer) s->CancelTimer(bossScopeTimer);
    bossScopeTimer = s->AddTimer(
        4.0,
        [this] {
            bossScopeTimer = {};
            SetActive(BossScope, false);
        },
        false, gameObject());
}

// Sets no timer of its own: with none pending, the scope stays on until it is switched off.
void GameOverlayWindowCtrl::ShowBossScope(bool isTrue) { SetActive(BossScope, isTrue); }

// Walks the children of the panel rather than BoosterPackItems and waits for the war to start.
// RefreshBoosterPackItemsCount, called when the store changes, uses the list and has no such
// condition.
void GameOverlayWindowCtrl::RefreshBoosterPackButtons() {
    SceneController* director = Director();
    if (!director || !director->warStarted || !BoosterPacksPanel) return;
    for (int i = 0; i < BoosterPacksPanel->childCount(); ++i)
        if (auto* slot = BoosterPacksPanel->GetChild(i)->GetComponent<BoosterPackItemCtrl>()) slot->Refresh();
}

void GameOverlayWindowCtrl::OnClickTrenchActionButton(int pathIndex, int trenchIndex) {
    if (SceneController::instance) SceneController::instance->OpenTrench(pathIndex, trenchIndex);
}

void GameOverlayWindowCtrl::ShowTrenchActionButton(int pathIndex, int trenchIndex) {
    // Set here too, so the call does not depend on SetOptions having filled in the container
    // before.
    trenchActionButtons.container = TrenchActionButtonsContainer;
    trenchActionButtons.ShowTrenchActionButton(pathIndex, trenchIndex);
}

MoneyBonusItemTapPointCtrl* GameOverlayWindowCtrl::CreateMoneyBonusItemTapPoint(SceneItemBaseCtrl& box) {
    auto* middle = MiddleContainer ? MiddleContainer->GetComponent<RectTransform>() : nullptr;
    return middle ? MoneyBonusItemTapPointCtrl::Create(*middle, box) : nullptr;
}

SceneItemTapRegionCtrl* GameOverlayWindowCtrl::CreateSceneItemTapRegion(SceneItemBaseCtrl& unit) {
    auto* middle = MiddleContainer ? MiddleContainer->GetComponent<engine::RectTransform>() : nullptr;
    return middle ? SceneItemTapRegionCtrl::Create(*middle, unit) : nullptr;
}

void GameOverlayWindowCtrl::RefreshBoosterPackItemsCount() {
    for (const auto& slot : BoosterPackItems)
        if (slot) slot->Refresh();
}

// ---- Buttons ----

void GameOverlayWindowCtrl::OnClickPauseButton() {
    if (UIController::instance) UIController::instance->ShowPauseWindow();
}

void GameOverlayWindowCtrl::OnClickExitGameButton() {
    if (!UIController::instance || isClosing) return;
    // Escape and the button both lead here in multiplayer, so a dialog that is still open keeps a
    // second one from being stacked on it.
    if (ClosableWindowCtrl* open = _leaveDialog.Get(); open && open->IsActive() && !open->isClosing) return;
    // The dialog may be answered after this window is gone, which is why the callback tests self
    // before using it.
    Ref<GameOverlayWindowCtrl> self(this);
    _leaveDialog = Ref<ClosableWindowCtrl>(UIController::instance->ShowAlertWindow(
        "Leave Game?", "Are you sure want to leave the game?", "Yes", "No",
        [self] {
            if (self) self->OnClickLeaveGameYes();
        },
        nullptr, true));
}

void GameOverlayWindowCtrl::OnClickLeaveGameYes() {
    if (AdController::instance) AdController::instance->ShowNonRewardAd();
    // The battle goes first, so the menu opens over a battle of its own.
    if (SceneController* director = Director()) director->UnloadMission();
    if (MultiplayerController::instance) MultiplayerController::instance->DestroyQuickGame();
    if (UIController::instance) UIController::instance->ShowMainMenuWindow();
    // Closing comes last, after the battle is unloaded, the quick game destroyed and the menu
    // opened. A controller that does not exist is skipped without stopping the rest.
    Close();
}

void GameOverlayWindowCtrl::OnClickFinishButton() {
    SceneController* director = Director();
    if (!director) return;
    // Holding the d key while pressing the button ends the mission in defeat instead of victory.
    if (Input::GetKey('d')) director->Defeated();
    else director->Victory();
}

void GameOverlayWindowCtrl::_StartCourageAdProgress() {
    _couragePointsByRewardedAdProgressStarted = true;
    // Measured on the realtime clock, unlike the grenade progress, which uses Time::time. Update
    // has to read the same clock for the filler to be right.
    _couragePointsByRewardedAdProgressStartedTime = Time::realtimeSinceStartup();
    if (CouragePointsAdFiller) CouragePointsAdFiller->SetFillAmount(0);
}

void GameOverlayWindowCtrl::OnCLickCouragePointsByRewardedAdButton() {
    // Taps are ignored until the filler is full; Update clears the flag at that point.
    if (_couragePointsByRewardedAdProgressStarted || !AdController::instance) return;
    Ref<GameOverlayWindowCtrl> self(this);
    // Paid only when the ad reports its reward; a battle that ended meanwhile gets nothing.
    AdController::instance->ShowRewardAd([self] {
        SceneController* director = Director();
        // The state is checked when the reward arrives, not when the button is tapped, because the
        // war may have ended or the window closed while the ad was running.
        if (!self || self->isClosing || !director || !director->warStarted || director->warEnded) return;
        if (Items::instance) director->SetCurrentCouragePoints(Items::instance->courageRewardedAdRewardCount);
        // The computer opponent receives points as well, a fixed 750 on top of what it has.
        if (AIController::instance) AIController::instance->currentCouragePoints += 750;
        // The wait restarts only after a paid reward, so an ad that reports none leaves the button
        // ready for another try.
        self->_StartCourageAdProgress();
    });
}

// ---- Frame ----

void GameOverlayWindowCtrl::Update() {
    if (_granadeProgressStarted) {
        const double elapsed = Time::time() - _granadeProgressStartTime;
        // The duration test also protects the division below from zero.
        if (_granadeProgressDuration <= 0 || elapsed >= _granadeProgressDuration) {
            _StopGranadeProgress();
        } else if (UnitActionGranadeProgressFiller) {
            // The filler shows what is left and runs from 1 down to 0, while the courage filler
            // further down fills up from 0.
            UnitActionGranadeProgressFiller->SetFillAmount(1.f - float(elapsed / _granadeProgressDuration));
        }
    }
    SceneController* director = Director();
    // Escape counts only during a running, unpaused war. The TookBackKeyThisFrame test keeps a key
    // press that another window has already used from opening the pause window or leave dialog in
    // the same frame.
    if (director && !director->isPaused && director->warStarted && !director->warEnded &&
        Input::GetKeyUp(Input::kEscape) && !isClosing && !WindowController::TookBackKeyThisFrame()) {
        // On the local network the other side plays on: no pause, only the leave dialog.
        if (director->isOnMultiplayerMode) OnClickExitGameButton();
        else OnClickPauseButton();
    }
    if (_couragePointsByRewardedAdProgressStarted) {
        const float fill = float((Time::realtimeSinceStartup() - _couragePointsByRewardedAdProgressStartedTime) /
                                 _couragePointsByRewardedAdProgressTotalTime);
        if (CouragePointsAdFiller) CouragePointsAdFiller->SetFillAmount(fill);
        // The frame that reaches 1 still sets the filler before the flag is cleared, so it ends
        // full.
        if (fill >= 1) _couragePointsByRewardedAdProgressStarted = false;
    }
    // The shine marks the button as ready. It is set every frame from the flag, so no other method
    // has to switch it.
    SetActive(CouragePointsAdFillerUIShiny, !_couragePointsByRewardedAdProgressStarted);
    RefreshSpecialButtons();
    trenchActionButtons.DropEmptyButtons();
}
