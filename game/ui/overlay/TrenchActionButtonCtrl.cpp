/*
 * Builds and runs the buttons that stand beside the trenches of three lanes. TrenchActionButtons
 * creates a button, gives it its lane and trench, calls Init and keeps it in a map per lane until
 * it is hidden or the maps are cleared. Clicks act on the stage, the overlay or the scene
 * controller, and the button then redraws itself from their current state instead of keeping its
 * own copy. Since coverIndex and pathIndex are used in those lookups, they must be set before
 * Init.
 */
#include "game/ui/overlay/TrenchActionButtonCtrl.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/BuildConfig.h"
#include "game/data/MissionItemData.h"
#include "game/data/SceneItemData.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/OverlayTapPlacement.h"
#include "game/ui/overlay/TrenchActionGroupItemButtonCtrl.h"

using namespace engine;

namespace {

constexpr float kOffsetX = 80;  // a button sits this far right of its trench

void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

GameObject* Panel(const char* name, GameObject* parent, Vector2 size, Vector2 at, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = at;
    auto* image = o->AddComponent<UiImage>();
    image->color = color;
    image->style.cornerRadius = 8;
    return o;
}

Button* ButtonOn(GameObject* o) { return o->AddComponent<Button>(); }

StageItemBaseCtrl* Stage() { return SceneController::instance ? SceneController::instance->stage() : nullptr; }

}  // namespace

// The button comes back with coverIndex still -1 and its state not yet drawn. The caller sets both
// indices and then calls Init, as ShowTrenchActionButton does.
TrenchActionButtonCtrl* TrenchActionButtonCtrl::Create(engine::RectTransform& parent) {
    GameObject* root = GameObject::Create(kTemplate, parent.gameObject());
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {70, 150};
    auto* button = root->AddComponent<TrenchActionButtonCtrl>();
    button->RectTransform = rect;
    GameObject* inner = GameObject::Create("Container", root);
    inner->AddComponent<engine::RectTransform>()->Stretch();
    button->Container = inner;
    GameObject* move = Panel("UnitActionMoveButton", inner, {64, 64}, {0, 40}, Color{0.36f, 0.45f, 0.24f, 0.95f});
    button->UnitActionMoveButton = ButtonOn(move);
    button->Icon = Panel("Icon", move, {30, 30}, {0, 0}, Color{0.95f, 0.92f, 0.8f, 1});
    GameObject* lock = GameObject::Create("UnitActionUnlockButton", inner);
    auto* lockRect = lock->AddComponent<engine::RectTransform>();
    lockRect->sizeDelta = {44, 44};
    lockRect->anchoredPosition = {0, -20};
    // Alpha 0 keeps the lock's own image invisible; what is seen are the two looks below it. Both
    // start active, and RefreshLockState leaves one of them on.
    lock->AddComponent<UiImage>()->color = Color{0, 0, 0, 0};
    button->UnitActionUnlockButton = ButtonOn(lock);
    button->LockEnabledLook = Panel("Unlocked", lock, {44, 44}, {0, 0}, Color{0.85f, 0.75f, 0.35f, 0.95f});
    button->LockDisabledLook = Panel("Locked", lock, {44, 44}, {0, 0}, Color{0.35f, 0.33f, 0.3f, 0.95f});
    GameObject* group = Panel("GroupButton", inner, {44, 30}, {0, -62}, Color{0.3f, 0.36f, 0.42f, 0.95f});
    button->GroupButton = ButtonOn(group);
    GameObject* list = GameObject::Create("GroupContainer", root);
    auto* listRect = list->AddComponent<engine::RectTransform>();
    listRect->sizeDelta = {240, 56};
    listRect->anchoredPosition = {150, 40};
    auto* layout = list->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 6;
    // Starts hidden to match _isGroupOpen, which is false at first.
    list->SetActive(false);
    button->GroupContainer = list;
    // The handlers capture a bare pointer, so the three buttons must not outlive this component;
    // they sit below its root object.
    button->UnitActionMoveButton->onClick.Add([button] { button->OnClickMoveAllButton(); });
    button->UnitActionUnlockButton->onClick.Add([button] { button->OnClickLockOrUnlockTrenchButton(); });
    button->GroupButton->onClick.Add([button] { button->OnClickMoveGroupButton(); });
    return button;
}

void TrenchActionButtonCtrl::Init() {
    SetActive(Icon, true);
    // Held trenches (outside the new world order) keep their troops for a while.
    StageItemBaseCtrl* stage = Stage();
    if (!BuildConfig::newWorldOrder && stage && stage->missionData) {
        const auto& holding = stage->missionData->holdingTrenches;
        // An index outside the list counts as 0, meaning no hold. With holding times {0, 30},
        // trench 1 is held for 30 seconds and trench 0 not at all.
        const int h = coverIndex >= 0 && coverIndex < int(holding.size()) ? int(holding[size_t(coverIndex)]) : 0;
        // The finished flags are read for indices 0 to 9 only; without a flag to read, the hold
        // counts as unfinished.
        const bool finished = stage->finishedHoldingTrenches && coverIndex >= 0 && coverIndex < 10 &&
                              (*stage->finishedHoldingTrenches)[size_t(coverIndex)];
        if (h > 0 && !finished) {
            SetActive(Icon, false);
            StartTimer();
        }
    }
    Refresh();
    RefreshLockState();
}

// The move button shows only while at least one unit is counted in this trench. An open squad list
// is rebuilt as well, so that its entries follow the units that are still there.
void TrenchActionButtonCtrl::Refresh() {
    const SceneController* director = SceneController::instance;
    const bool troops = director && director->GetUnitsCount(pathIndex, coverIndex) >= 1;
    if (UnitActionMoveButton) UnitActionMoveButton->gameObject()->SetActive(troops);
    if (_isGroupOpen) ShowGroupItems();
}

// Without a stage the trench is drawn as locked.
void TrenchActionButtonCtrl::RefreshLockState() {
    StageItemBaseCtrl* stage = Stage();
    const bool unlocked = stage && stage->IsTrenchUnlocked(pathIndex, coverIndex);
    SetActive(LockEnabledLook, unlocked);
    SetActive(LockDisabledLook, !unlocked);
}

void TrenchActionButtonCtrl::SetPosition(float x, float y) {
    if (RectTransform) RectTransform->anchoredPosition = {x, y};
}

void TrenchActionButtonCtrl::SetInnerScale(float s) {
    if (Container) Container->transform().SetLocalScale({s, s, 1});
}

void TrenchActionButtonCtrl::StartTimer() {
    StageItemBaseCtrl* stage = Stage();
    const auto* holding = stage && stage->missionData ? &stage->missionData->holdingTrenches : nullptr;
    const int h = holding && coverIndex >= 0 && coverIndex < int(holding->size()) ? int((*holding)[size_t(coverIndex)]) : 0;
    // The flag goes up before the routine starts. With 0 seconds the routine has no wait and may
    // clear the flag at once, so setting it afterwards could block the move button for good.
    isHolding = true;
    StartRoutine(_HoldRoutine(h));
}

engine::Routine TrenchActionButtonCtrl::_HoldRoutine(int seconds) {
    for (int i = 0; i < seconds; ++i) co_await engine::WaitForSeconds(1);
    isHolding = false;
    SetActive(Icon, true);
    // The hold is reported by coverIndex alone, just as Init looks it up, so the lane plays no
    // part in it.
    if (StageItemBaseCtrl* stage = Stage()) stage->SetFinishHoldTimeForTrench(coverIndex);
}

void TrenchActionButtonCtrl::OnClickMoveAllButton() {
    // While the trench is held, the click is dropped before anything else happens, the tutorial
    // hook included.
    if (isHolding) return;
    SceneController* director = SceneController::instance;
    // The overlay handles the click if there is one; the scene controller is called directly only
    // without it, so the trench is not opened twice from here.
    if (GameOverlayWindowCtrl* overlay = GameOverlayWindowCtrl::instance) overlay->OnClickTrenchActionButton(pathIndex, coverIndex);
    else if (director) director->OpenTrench(pathIndex, coverIndex);
    if (director && director->currentMission == 1 && BattleHooks::Get().TutorialPlaying())
        CallHook(BattleHooks::Get().tutorialOnClickUnitActionMoveButton);
    // Runs last because the click may have emptied the trench, in which case the move button has
    // to disappear.
    Refresh();
}

void TrenchActionButtonCtrl::OnClickLockOrUnlockTrenchButton() {
    if (StageItemBaseCtrl* stage = Stage()) {
        // The direction of the toggle comes from the stage, not from the look on screen, and the
        // look is read back afterwards, so it shows what the stage really holds.
        if (stage->IsTrenchUnlocked(pathIndex, coverIndex)) stage->LockCover(pathIndex, coverIndex);
        else stage->UnlockCover(pathIndex, coverIndex);
    }
    RefreshLockState();
}

void TrenchActionButtonCtrl::OnClickMoveGroupButton() {
    if (_isGroupOpen) {
        // Closing only hides the list. Its entries stay until ShowGroupItems next rebuilds them,
        // and groupEntryCount still counts them meanwhile.
        SetActive(GroupContainer, false);
        _isGroupOpen = false;
        return;
    }
    _isGroupOpen = true;
    ShowGroupItems();
}

int TrenchActionButtonCtrl::groupEntryCount() const { return GroupContainer ? GroupContainer->childCount() : 0; }

// Rebuilds the list from the unit pool on each call instead of patching it. _isGroupOpen is left
// to the caller, and without a scene controller or a list nothing changes.
void TrenchActionButtonCtrl::ShowGroupItems() {
    SceneController* director = SceneController::instance;
    GameObject* list = GroupContainer.Get();
    if (!director || !list) return;
    // One entry per squad seated in this trench of this lane, newest first.
    std::vector<std::pair<int, int>> squads;  // bunch id, kind
    const SceneItemPooler& pool = director->userUnitsPooler;
    for (int i = pool.Count() - 1; i >= 0; --i) {
        const SceneItemBaseCtrl* u = pool.At(i);
        // Skips empty slots, inactive units, units waiting to unload and units without a squad,
        // whose bunchId is -1.
        if (!u || !u->gameObject()->activeInHierarchy() || u->waitingToUnload || !u->itemData || u->bunchId == -1) continue;
        if (!u->isInCover || u->currentCoverIndex != coverIndex || u->pathwayIndex != pathIndex) continue;
        // A ghostAttackerItemId other than -1 takes precedence over the unit's own item id.
        const int kind = u->ghostAttackerItemId != -1 ? u->ghostAttackerItemId : u->itemData->itemId;
        // The first unit met stands for its squad. If the pool holds bunches 7, 4, 4, the backward
        // walk meets 4, 4, 7 and lists 4 and then 7, each with the kind of the unit met first.
        if (std::none_of(squads.begin(), squads.end(), [&](const auto& s) { return s.first == u->bunchId; }))
            squads.emplace_back(u->bunchId, kind);
    }
    // Goes from the last child to the first, so that a removal cannot shift the indices still to
    // be visited.
    for (int i = list->childCount() - 1; i >= 0; --i) engine::Destroy(list->GetChild(i));
    for (const auto& [bunch, kind] : squads) {
        GameObject* entry = Panel("TrenchActionGroupItemButton", list, {48, 48}, {0, 0}, Color{0.42f, 0.4f, 0.3f, 0.95f});
        auto* item = entry->AddComponent<TrenchActionGroupItemButtonCtrl>();
        item->RectTransform = entry->GetComponent<engine::RectTransform>();
        item->Thumb = entry->GetComponent<UiImage>();
        TrenchActionGroupItemButtonOptions options;
        options.id = bunch;
        options.itemId = kind;
        options.trenchIndex = coverIndex;
        options.pathIndex = pathIndex;
        item->SetData(options);
    }
    SetActive(GroupContainer, true);
}

// ---- The three lanes' buttons ----

void TrenchActionButtons::InitTrenchActionButtons() {
    // An entry may outlive its button, so each reference is tested before the destroy; clearing
    // the lane then drops live and empty entries alike.
    for (auto& lane : _buttons) {
        for (auto& [trench, button] : lane)
            if (button) engine::Destroy(button->gameObject());
        lane.clear();
    }
}

void TrenchActionButtons::ShowTrenchActionButton(int pathIndex, int trenchIndex) {
    if (pathIndex < 0 || pathIndex > 2 || !container) return;
    auto& lane = _buttons[size_t(pathIndex)];
    // Asking again for a trench that has a button only refreshes it. An entry whose button has
    // been destroyed counts as missing, and the new button overwrites it below.
    if (auto it = lane.find(trenchIndex); it != lane.end() && it->second) {
        it->second->Refresh();
        return;
    }
    auto* area = container->GetComponent<engine::RectTransform>();
    if (!area) return;
    TrenchActionButtonCtrl* button = TrenchActionButtonCtrl::Create(*area);
    lane[trenchIndex] = Ref<TrenchActionButtonCtrl>(button);
    button->coverIndex = trenchIndex;
    button->pathIndex = pathIndex;
    // Init reads both indices for the hold, the troop count and the lock, so it has to follow the
    // two assignments.
    button->Init();
    // A new button has no place of its own yet; this pass puts it over its trench along with the
    // others.
    ResetTrenchActionButtonPositions();
}

// Returns null for a lane outside 0 to 2, for a trench without an entry and for an entry whose
// button is gone.
TrenchActionButtonCtrl* TrenchActionButtons::GetTrenchActionButton(int pathIndex, int trenchIndex) const {
    if (pathIndex < 0 || pathIndex > 2) return nullptr;
    const auto& lane = _buttons[size_t(pathIndex)];
    auto it = lane.find(trenchIndex);
    return it == lane.end() ? nullptr : it->second.Get();
}

void TrenchActionButtons::HideTrenchActionButton(int pathIndex, int trenchIndex) {
    if (pathIndex < 0 || pathIndex > 2) return;
    auto& lane = _buttons[size_t(pathIndex)];
    auto it = lane.find(trenchIndex);
    if (it == lane.end()) return;
    // The object is destroyed while the entry still refers to it; after the erase the iterator is
    // no longer valid.
    if (it->second) engine::Destroy(it->second->gameObject());
    lane.erase(it);
}

void TrenchActionButtons::RefreshTreanchActionButtons() {
    for (auto& lane : _buttons)
        for (auto& [trench, button] : lane)
            if (button) button->Refresh();
}

void TrenchActionButtons::ResetTrenchActionButtonPositions() {
    StageItemBaseCtrl* stage = Stage();
    if (!stage || !stage->WaypointsHelper) return;
    for (int p = 0; p < 3; ++p)
        for (auto& [trench, button] : _buttons[size_t(p)]) {
            const auto* path = stage->WaypointsHelper->GetPathway(p);
            // The map key doubles as the index into the lane's Covers. A key outside that range,
            // or a missing button or path, is skipped and the other buttons are still placed.
            if (!button || !button->RectTransform || !path || trench < 0 || trench >= int(path->Covers.size())) continue;
            const auto& cover = path->Covers[size_t(trench)];
            if (cover) OverlayTapPlacement::Place(*button->RectTransform, cover->transform().position(), {kOffsetX, 0});
        }
}
