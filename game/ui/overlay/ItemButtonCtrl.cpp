/*
 * Keeps one unit button's usability, selection and cool-down in step with the battle director.
 * RefreshState recomputes isActive from the lock rule, the director's cost and count answers and
 * the cool-down, so it has to run again after any of these change. The selection is shared through
 * the director's selectedUnitId, which SetSelected writes and Update follows. A drag from the
 * panel also depends on the director's ready unit, checked again at begin, move and release.
 * SetData comes first, because the record it looks up feeds the other methods.
 */
#include "game/ui/overlay/ItemButtonCtrl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/CameraController.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/storage/LocalStore.h"
#include "game/storage/UnitRules.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/widgets/WidgetSprites.h"

using namespace engine;

namespace {
constexpr int kMortar = 644;
SceneController* Director() { return SceneController::instance; }
// Accepts an unset reference, so a button built without some of its optional parts still works.
void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

bool ItemButtonCtrl::isDragAndDrop() const { return _itemData && _itemData->dragAndDrop; }

void ItemButtonCtrl::SetData(int id) {
    itemId = id;
    Init();
}

// Fills the widgets from the item record. With no Items instance or no record it returns early and
// leaves the widgets as they were, with _itemData null.
void ItemButtonCtrl::Init() {
    _itemData = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (!_itemData) return;
    // Only units that are not drag-and-drop fall back to the soldier frame; a drag-and-drop unit
    // without a picture hides its thumb. The width follows the fixed height: a 120 by 80 sprite in
    // a thumb 60 high becomes 90 wide.
    if (Thumb) {
        auto sprite = WidgetSprites::Get(_itemData->renderData.thumbName);
        if (!sprite && !_itemData->dragAndDrop) sprite = WidgetSprites::SoldierFrame("idle_00");
        Thumb->sprite = sprite;
        Thumb->gameObject()->SetActive(sprite != nullptr);
        // The picture keeps its proportions inside the thumb's height.
        if (auto* rt = Thumb->gameObject()->GetComponent<RectTransform>(); rt && sprite && sprite->rect.height > 0)
            rt->sizeDelta.x = rt->sizeDelta.y * sprite->rect.width / sprite->rect.height;
    }
    if (PriceText) {
        PriceText->gameObject()->SetActive(!_itemData->dragAndDrop);
        PriceText->SetText(std::to_string(_itemData->cost.cost));
    }
    SetActive(PricePanel, !_itemData->dragAndDrop);
    if (NameText) NameText->SetText(_itemData->name);
    SetActive(DragNDropPanel, _itemData->dragAndDrop);
    // Order matters here. Stopping the old cool-down refreshes the state and may activate the
    // button, so ChangeState(false) comes after it. A drag-and-drop unit then begins with a full
    // cool-down, while other units stay inactive until the next RefreshState.
    StopProgressForPrepare();
    ChangeState(false);
    isCustomItem = false;
    if (_itemData->dragAndDrop) StartProgressForPrepare();
    SetSelected(false);
}

void ItemButtonCtrl::ChangeState(bool active) {
    isActive = active;
    if (Group) Group->alpha = active ? 1.f : 0.5f;
    if (Container) Container->anchoredPosition.y = active ? 0.f : -8.f;
}

// Starts from the active look and then takes it away where a condition fails. A locked item ends
// early: its group is hidden and neither cost nor count is looked at.
void ItemButtonCtrl::RefreshState() {
    ChangeState(true);
    const bool locked = _itemData && UnitRules::IsItemLocked(itemId);
    SetActive(LockIcon, locked);
    if (Group) Group->gameObject()->SetActive(!locked);
    if (locked) {
        ChangeState(false);
        return;
    }
    SceneController* director = Director();
    const bool maxReached = director && director->IsMaxCountReached(itemId);
    // Without a director nothing counts as affordable, so the button stays inactive outside a
    // battle.
    const bool affordable =
        _itemData && director && director->IsCostAvailable(_itemData->cost.costType, _itemData->cost.cost);
    const bool active = affordable && !_progressStarted && !maxReached;
    if (active != isActive) ChangeState(active);
    if (isDragAndDrop() && isActive) PressForDragAndDrop(director && director->GetReadyDropUnit() == itemId);
    SetActive(MaxLabel, maxReached);
}

// Selects or deselects the button and publishes the choice. The director's id is written before
// the overlay is told, because OnSelectItemButton refreshes the intel panel at once.
void ItemButtonCtrl::SetSelected(bool isTrue) {
    isSelected = isTrue;
    if (BG) BG->color = isTrue ? SelectedColor : NormalColor;
    SceneController* director = Director();
    if (director) {
        // Deselecting clears the shared id only while it still names this unit, so a late deselect
        // cannot wipe out another button's choice. The value -1 means that no unit is chosen.
        if (isTrue) {
            director->selectedUnitId = itemId;
        } else if (director->selectedUnitId == itemId) {
            director->selectedUnitId = -1;
            // A deselected drag-and-drop unit is no longer ready to drop.
            if (isDragAndDrop() && director->GetReadyDropUnit() == itemId) director->ReadyDragAndDropUnit(-1);
        }
    }
    GameOverlayWindowCtrl* overlay = GameOverlayWindowCtrl::instance;
    if (overlay) overlay->OnSelectItemButton();
    if (isTrue) {
        if (overlay) overlay->OnClickItemButton(*this);
        if (itemId == kMortar && GameOverlayWindowCtrl::tutorialHints.hideDragHint)
            GameOverlayWindowCtrl::tutorialHints.hideDragHint();
    }
    // Brings the pressed flag in line with the director's ready unit after the calls above may
    // have changed it.
    if (isDragAndDrop() && isActive && director) PressForDragAndDrop(director->GetReadyDropUnit() == itemId);
}

// Toggles the selection. Listeners of OnClick hear the tap even when the button is inactive or
// cooling down, but nothing else happens then.
void ItemButtonCtrl::OnClickThis() {
    OnClick.Invoke();
    if (!isActive || _progressStarted) return;
    SceneController* director = Director();
    // The previously chosen button is deselected first, which also withdraws its unit if that was
    // ready to drop.
    if (director && director->selectedUnitId != -1 && director->selectedUnitId != itemId)
        if (GameOverlayWindowCtrl* overlay = GameOverlayWindowCtrl::instance)
            if (ItemButtonCtrl* other = overlay->GetItemButton(director->selectedUnitId)) other->SetSelected(false);
    SetSelected(!isSelected);
    // Where to tap next: the tutorials' hints (hidden again by the drop).
    if (!isDragAndDrop()) CallHook(BattleHooks::Get().tutorialPlayClickRegionHints);
}

void ItemButtonCtrl::OnBeginDragFromPanel() {
    if (CameraController* camera = CameraController::instance) camera->OnBeginDragUIBehaviour();
    _draggingFromPanel = false;
    _hasDragPoint = false;
    SceneController* director = Director();
    if (!director || !isDragAndDrop() || !isActive || _progressStarted) return;
    // OnClickThis toggles, so calling it on a button that is already selected would cancel the
    // choice instead of readying the unit.
    if (!isSelected) OnClickThis();
    _draggingFromPanel = director->GetReadyDropUnit() == itemId;
}

void ItemButtonCtrl::OnDragFromPanel(Vector2 screen) {
    CameraController* camera = CameraController::instance;
    if (camera) camera->OnBeginDragUIBehaviour();  // the field does not pan under the drag
    SceneController* director = Director();
    if (!_draggingFromPanel || !camera || !director || director->GetReadyDropUnit() != itemId) return;
    const Vector3 p = camera->RaycastGround(screen);
    // A pointer that misses the ground gives a point that is not finite. It is ignored, and the
    // last good point stays the drop target.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    _dragPoint = p;
    _hasDragPoint = true;
    director->OnUpdateDragAndDrop(p);
}

// The camera is told that the drag ended before any early return, since the begin handler notifies
// it for refused drags too.
void ItemButtonCtrl::OnEndDragFromPanel(Vector2 screen) {
    if (CameraController* camera = CameraController::instance) camera->OnEndDragUIBehaviour();
    SceneController* director = Director();
    const bool dragging = _draggingFromPanel;
    _draggingFromPanel = false;
    if (!dragging || !director || director->GetReadyDropUnit() != itemId) return;
    EventSystem* events = EventSystem::current();
    const bool overInterface = events && events->IsPointOverGameObject(screen);
    // The drop lands on the last ground point found while dragging; the release position only
    // decides whether the pointer is over the interface. A drag that never found ground is
    // cancelled like a release over the interface.
    if (_hasDragPoint && !overInterface) {
        director->OnStopDragAndDrop(_dragPoint);
    } else {
        director->ReadyDragAndDropUnit(-1);
        if (GameOverlayWindowCtrl* overlay = GameOverlayWindowCtrl::instance)
            overlay->ShowTargetItem(false, _dragPoint, false);
    }
    // If the drop has started the cool-down, StartProgressForPrepare has already deselected the
    // button.
    if (isSelected && !_progressStarted) SetSelected(false);
}

// Reacts to changes only, so repeated refreshes while the unit stays ready raise OnStartDrag once,
// not on each call.
void ItemButtonCtrl::PressForDragAndDrop(bool isTrue) {
    if (isTrue == _pressedForDrag) return;
    _pressedForDrag = isTrue;
    if (isTrue) OnStartDrag.Invoke();
}

// Starts the cool-down, with the build flag choosing which prepare time applies. The started flag
// is set before RefreshState, which reads it to switch the button off. A duration of zero or less
// ends at once through StopProgressForPrepare, which refreshes the state again.
void ItemButtonCtrl::StartProgressForPrepare() {
    if (!_itemData) return;
    _progressDuration = BuildConfig::newWorldOrder ? _itemData->prepareTimeNew : _itemData->prepareTime;
    _progressStartTime = Time::time();
    _progressStarted = true;
    // A unit that is cooling down cannot stay chosen for the next tap.
    if (isSelected) SetSelected(false);
    if (ProgressFiller) {
        ProgressFiller->gameObject()->SetActive(true);
        ProgressFiller->SetFillAmount(1);
    }
    RefreshState();
    if (_progressDuration <= 0) StopProgressForPrepare();
}

void ItemButtonCtrl::StopProgressForPrepare() {
    _progressStarted = false;
    if (ProgressFiller) ProgressFiller->gameObject()->SetActive(false);
    RefreshState();
}

// Share of the cool-down still to run: 2 seconds into 8 gives 0.75. It is 0 when none is running,
// and the duration check also avoids dividing by zero.
float ItemButtonCtrl::progressFill() const {
    if (!_progressStarted || _progressDuration <= 0) return 0;
    return 1.f - float((Time::time() - _progressStartTime) / _progressDuration);
}

void ItemButtonCtrl::Update() {
    if (_progressStarted) {
        const double elapsed = Time::time() - _progressStartTime;
        if (_progressDuration <= 0 || elapsed >= _progressDuration) StopProgressForPrepare();
        else if (ProgressFiller) ProgressFiller->SetFillAmount(1.f - float(elapsed / _progressDuration));
    }
    // The director clears its choice after a tap deployment: follow it.
    SceneController* director = Director();
    // Changes only the flag and the colour. The director's id already differs, so there is nothing
    // to clear there, and the overlay is not notified.
    if (isSelected && director && director->selectedUnitId != itemId) {
        isSelected = false;
        if (BG) BG->color = NormalColor;
    }
}

// Points the drag hint at this button and stores a flag, so later calls on the same store return
// early. Without a store no hint is shown.
void ItemButtonCtrl::ShowTutorialIfNeeded() {
    LocalStore* store = LocalStore::instance;
    if (!store || store->GetDataInt("is_mortar_tutorial_shown", 0) != 0) return;
    if (GameOverlayWindowCtrl::tutorialHints.showDragHint)
        GameOverlayWindowCtrl::tutorialHints.showDragHint(gameObject());
    store->SetData("is_mortar_tutorial_shown", 1);
}
