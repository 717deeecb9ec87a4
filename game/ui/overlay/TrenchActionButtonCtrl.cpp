/*
 * Builds the row of buttons beside a trench and keeps one such row per lane and trench that has
 * troops. TrenchActionButtons owns the lookup from trench index to button for three lanes: it
 * creates a button on demand, places it by the trench's cover, refreshes it and drops it when the
 * troops are gone. Each TrenchActionButtonCtrl reads troops, squads and lock state afresh from the
 * scene's director and stage, so its own state is little more than its indices, the hold flag and
 * whether the squads' list is open.
 */
#include "game/ui/overlay/TrenchActionButtonCtrl.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/MissionItemData.h"
#include "game/data/SceneItemData.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/OverlayTapPlacement.h"
#include "game/ui/overlay/TrenchActionGroupItemButtonCtrl.h"
#include "game/ui/widgets/WidgetSprites.h"

using namespace engine;

namespace {

constexpr float kOffsetX = 80;  // a button sits this far right of its trench

constexpr Color kOliveDark = Color::Rgba8(58, 66, 38);
constexpr Color kOlive = Color::Rgba8(96, 112, 58);
constexpr Color kKhaki = Color::Rgba8(206, 193, 150);
constexpr Color kBrass = Color::Rgba8(186, 150, 70);
constexpr Color kSlate = Color::Rgba8(43, 52, 55);
constexpr Color kRust = Color::Rgba8(146, 70, 48);

void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

RectTransform* Node(const char* name, GameObject* parent) { return RectTransform::Create(name, parent); }

// A raised square with a picture over a short caption; the picture falls back to
// a plain disc while the interface art is missing.
UiImage* Face(RectTransform* rt, Color color, const std::string& picture, const std::string& caption,
              UiImage** icon = nullptr) {
    UiImage* bg = MakePanel(rt, color, 9, 0.35f, 2, kBrass, 3, true);
    RectTransform* pic = Node("Icon", rt->gameObject())->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -4}, {26, 26});
    auto* image = pic->gameObject()->AddComponent<UiImage>();
    image->raycastTarget = false;
    if (auto sprite = WidgetSprites::Get(picture)) image->sprite = sprite;
    else MakePanel(pic, kKhaki, 13, 0.3f);
    // The caller gets the image itself, whether it shows the sprite or the fallback disc stands in
    // for it.
    if (icon) *icon = image;
    Text* label = MakeLabel(Node("Label", rt->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 3}, {-4, 16}), caption,
                            12, kKhaki, TextAnchor::MiddleCenter, true);
    label->shadowOffset = {0, -1};
    return bg;
}

Button* ButtonOn(GameObject* o) {
    auto* b = o->AddComponent<Button>();
    b->transition = SelectableTransition::Scale;
    return b;
}

// Null when there is no director, so callers check the result before each use.
StageItemBaseCtrl* Stage() { return SceneController::instance ? SceneController::instance->stage() : nullptr; }

}  // namespace

TrenchActionButtonCtrl* TrenchActionButtonCtrl::Create(engine::RectTransform& parent) {
    // A row right of the trench, as high as the gap between two lanes allows:
    // MOVE sends the troops on, HOLD / PASS keeps the trench's troops in or lets
    // the next ones run through, and the squad's picture opens its list.
    GameObject* root = GameObject::Create(kTemplate, parent.gameObject());
    auto* rect = root->AddComponent<engine::RectTransform>();
    // The width is the sum of the parts below: MOVE spans 0 to 52, the lock button 56 to 100 and
    // the group button 104 to 148, with gaps of 4. Changing one width means shifting its
    // neighbours and this total.
    rect->sizeDelta = {148, 50};
    rect->pivot = {0, 0.5f};  // the row starts right of the trench, leaving its troops in view
    auto* button = root->AddComponent<TrenchActionButtonCtrl>();
    button->RectTransform = rect;
    GameObject* inner = Node("Container", root)->Stretch()->gameObject();
    button->Container = inner;

    engine::RectTransform* move =
        Node("UnitActionMoveButton", inner)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {52, 50});
    UiImage* moveIcon = nullptr;
    Face(move, kOlive, "tutorial_arrow_right", "MOVE", &moveIcon);
    button->UnitActionMoveButton = ButtonOn(move->gameObject());
    // Only the arrow inside the MOVE face, so hiding it during a hold leaves the button and its
    // caption in view.
    button->Icon = moveIcon->gameObject();

    engine::RectTransform* lock =
        Node("UnitActionUnlockButton", inner)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {56, 0}, {44, 50});
    // Fully transparent: what the player sees are the two child faces, of which RefreshLockState
    // shows one at a time.
    lock->gameObject()->AddComponent<UiImage>()->color = Color{0, 0, 0, 0};
    button->UnitActionUnlockButton = ButtonOn(lock->gameObject());
    // Locked (the default): troops stop in the trench. Unlocked: they run through it.
    engine::RectTransform* held = Node("Locked", lock->gameObject())->Stretch();
    Face(held, kRust, "icon_lock", "HOLD");
    engine::RectTransform* open = Node("Unlocked", lock->gameObject())->Stretch();
    Face(open, kSlate, "tutorial_arrow_right", "PASS");
    // Mind the pairing: LockDisabledLook is the HOLD face and LockEnabledLook the PASS face.
    // RefreshLockState relies on it.
    button->LockDisabledLook = held->gameObject();
    button->LockEnabledLook = open->gameObject();

    engine::RectTransform* group = Node("GroupButton", inner)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {104, 0}, {44, 50});
    MakePanel(group, kOliveDark, 9, 0.35f, 2, kBrass, 3, true);
    engine::RectTransform* thumb = Node("Thumb", group->gameObject())->Stretch(3, 14, 3, 3);
    auto* thumbImage = thumb->gameObject()->AddComponent<UiImage>();
    thumbImage->raycastTarget = false;
    Text* count = MakeLabel(Node("CountText", group->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {-4, 14}),
                            "", 11, kKhaki, TextAnchor::MiddleCenter, true);
    button->GroupButton = ButtonOn(group->gameObject());
    button->GroupThumb = thumbImage;
    button->GroupCountText = count;

    // The squads' list opens above the row, clear of the lane below.
    engine::RectTransform* list = Node("GroupContainer", root)->Set({0, 1}, {0, 1}, {0, 0}, {0, 6}, {200, 48});
    auto* layout = list->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 6;
    // The layout only positions the entries; they keep the 48 by 48 size that ShowGroupItems gives
    // them.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    list->gameObject()->SetActive(false);
    button->GroupContainer = list->gameObject();
    // The callbacks hold a bare pointer to the controller. The buttons sit below the controller's
    // own object in the hierarchy, so they go when it goes.
    button->UnitActionMoveButton->onClick.Add([button] { button->OnClickMoveAllButton(); });
    button->UnitActionUnlockButton->onClick.Add([button] { button->OnClickLockOrUnlockTrenchButton(); });
    button->GroupButton->onClick.Add([button] { button->OnClickMoveGroupButton(); });
    return button;
}

// coverIndex and pathIndex must be set before this call, because the hold lookup and both
// refreshes read them.
void TrenchActionButtonCtrl::Init() {
    SetActive(Icon, true);
    // Held trenches (outside the new world order) keep their troops for a while.
    StageItemBaseCtrl* stage = Stage();
    if (!BuildConfig::newWorldOrder && stage && stage->missionData) {
        const auto& holding = stage->missionData->holdingTrenches;
        // Seconds to hold, looked up by trench index alone, so the lanes share the value. An index
        // outside the list means no hold: with {0, 30}, trench 1 holds for 30 seconds, while
        // trenches 0 and 2 do not hold.
        const int h = coverIndex >= 0 && coverIndex < int(holding.size()) ? int(holding[size_t(coverIndex)]) : 0;
        // The bound of 10 guards the lookup into the finished marks. A trench already marked
        // starts without a hold, even when its button is created anew.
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

// MOVE depends on the director's unit count and the group button on the seated squads. These are
// separate tests, so either button can show without the other.
void TrenchActionButtonCtrl::Refresh() {
    const bool troops = HasTroops();
    if (UnitActionMoveButton) UnitActionMoveButton->gameObject()->SetActive(troops);
    // The group button shows the newest squad seated here, and how many squads there are.
    const auto squads = _SeatedSquads();
    if (GroupButton) GroupButton->gameObject()->SetActive(!squads.empty());
    if (!squads.empty()) {
        const Data::SceneItemData* record =
            Items::instance ? Items::instance->GetSceneItemById(squads.front().second) : nullptr;
        if (GroupThumb) {
            auto sprite = record ? WidgetSprites::Get(record->renderData.thumbName) : nullptr;
            // Covers both a missing item record and a record whose thumbnail has no sprite.
            if (!sprite) sprite = WidgetSprites::SoldierFrame("idle_00");
            GroupThumb->sprite = sprite;
        }
        // Two squads read "x2", while a lone squad reads "SQUAD" instead of a number.
        if (GroupCountText) GroupCountText->SetText(squads.size() > 1 ? "x" + std::to_string(squads.size()) : "SQUAD");
    }
    // An open list is rebuilt here, so its entries follow squads that arrive or leave while it is
    // showing.
    if (_isGroupOpen) ShowGroupItems();
}

// False without a director as well, in which case DropEmptyButtons clears the buttons away.
bool TrenchActionButtonCtrl::HasTroops() const {
    const SceneController* director = SceneController::instance;
    return director && director->GetUnitsCount(pathIndex, coverIndex) >= 1;
}

void TrenchActionButtonCtrl::RefreshLockState() {
    StageItemBaseCtrl* stage = Stage();
    // Without a stage the trench counts as locked, which matches the default.
    const bool unlocked = stage && stage->IsTrenchUnlocked(pathIndex, coverIndex);
    SetActive(LockEnabledLook, unlocked);
    SetActive(LockDisabledLook, !unlocked);
}

void TrenchActionButtonCtrl::SetPosition(float x, float y) {
    if (RectTransform) RectTransform->anchoredPosition = {x, y};
}

// Scales the three buttons only: the squads' list hangs under the root, not under Container, and
// keeps its size.
void TrenchActionButtonCtrl::SetInnerScale(float s) {
    if (Container) Container->transform().SetLocalScale({s, s, 1});
}

void TrenchActionButtonCtrl::StartTimer() {
    StageItemBaseCtrl* stage = Stage();
    const auto* holding = stage && stage->missionData ? &stage->missionData->holdingTrenches : nullptr;
    const int h =
        holding && coverIndex >= 0 && coverIndex < int(holding->size()) ? int((*holding)[size_t(coverIndex)]) : 0;
    // Set before the routine starts, so OnClickMoveAllButton refuses taps from the first moment of
    // the hold.
    isHolding = true;
    StartRoutine(_HoldRoutine(h));
}

engine::Routine TrenchActionButtonCtrl::_HoldRoutine(int seconds) {
    // Waits one second at a time: a value of 3 gives three waits, and 0 falls straight through to
    // the release below.
    for (int i = 0; i < seconds; ++i) co_await engine::WaitForSeconds(1);
    isHolding = false;
    SetActive(Icon, true);
    // The stage is looked up again after the wait, since the one that started the hold may be gone
    // by then.
    if (StageItemBaseCtrl* stage = Stage()) stage->SetFinishHoldTimeForTrench(coverIndex);
}

void TrenchActionButtonCtrl::OnClickMoveAllButton() {
    if (isHolding) return;
    SceneController* director = SceneController::instance;
    // With an overlay window the order goes through it; the director opens the trench directly
    // only when there is none. Doing both would give the order twice.
    if (GameOverlayWindowCtrl* overlay = GameOverlayWindowCtrl::instance)
        overlay->OnClickTrenchActionButton(pathIndex, coverIndex);
    else if (director) director->OpenTrench(pathIndex, coverIndex);
    if (director && director->currentMission == 1 && BattleHooks::Get().TutorialPlaying())
        CallHook(BattleHooks::Get().tutorialOnClickUnitActionMoveButton);
    Refresh();
}

void TrenchActionButtonCtrl::OnClickLockOrUnlockTrenchButton() {
    if (StageItemBaseCtrl* stage = Stage()) {
        if (stage->IsTrenchUnlocked(pathIndex, coverIndex)) stage->LockCover(pathIndex, coverIndex);
        else stage->UnlockCover(pathIndex, coverIndex);
    }
    // Reads the state back from the stage instead of flipping the faces, so the look stays true to
    // what the stage accepted.
    RefreshLockState();
}

void TrenchActionButtonCtrl::OnClickMoveGroupButton() {
    if (_isGroupOpen) {
        SetActive(GroupContainer, false);
        _isGroupOpen = false;
        return;
    }
    // The flag stays set until the next tap, and Refresh uses it to decide whether to rebuild the
    // list.
    _isGroupOpen = true;
    ShowGroupItems();
}

int TrenchActionButtonCtrl::groupEntryCount() const { return GroupContainer ? GroupContainer->childCount() : 0; }

// Walks the pool from its end, so the squad of the last pooled unit comes first. With units of
// squads 4, 4 and 7 in pool order, the result lists 7 and then 4. Refresh takes the front entry
// for its picture.
std::vector<std::pair<int, int>> TrenchActionButtonCtrl::_SeatedSquads() const {
    std::vector<std::pair<int, int>> squads;  // bunch id, kind
    SceneController* director = SceneController::instance;
    if (!director) return squads;
    const SceneItemPooler& pool = director->userUnitsPooler;
    for (int i = pool.Count() - 1; i >= 0; --i) {
        const SceneItemBaseCtrl* u = pool.At(i);
        // Skips units that are inactive, about to be unloaded, without item data or in no squad
        // (bunchId -1).
        if (!u || !u->gameObject()->activeInHierarchy() || u->waitingToUnload || !u->itemData || u->bunchId == -1)
            continue;
        if (!u->isInCover || u->currentCoverIndex != coverIndex || u->pathwayIndex != pathIndex) continue;
        // A ghost attacker id other than -1 takes precedence over the unit's own item id as the
        // kind to picture.
        const int kind = u->ghostAttackerItemId != -1 ? u->ghostAttackerItemId : u->itemData->itemId;
        // Adds a squad once, with the kind of the first of its units met on the way, which is the
        // one latest in the pool.
        if (std::none_of(squads.begin(), squads.end(), [&](const auto& s) { return s.first == u->bunchId; }))
            squads.emplace_back(u->bunchId, kind);
    }
    return squads;
}

void TrenchActionButtonCtrl::ShowGroupItems() {
    GameObject* list = GroupContainer.Get();
    if (!SceneController::instance || !list) return;
    // One entry per squad seated in this trench of this lane, newest first.
    const auto squads = _SeatedSquads();
    // Goes backwards so that the remaining indices hold even if a child leaves the list at once.
    // Switching an entry off first hides it even if its destruction comes later.
    for (int i = list->childCount() - 1; i >= 0; --i) {
        GameObject* old = list->GetChild(i);
        old->SetActive(false);
        engine::Destroy(old);
    }
    for (const auto& [bunch, kind] : squads) {
        engine::RectTransform* rt =
            Node("TrenchActionGroupItemButton", list)->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {48, 48});
        MakePanel(rt, Color::Rgba8(96, 88, 62), 9, 0.35f, 2, kBrass, 3, true);
        engine::RectTransform* thumb = Node("Thumb", rt->gameObject())->Stretch(4, 4, 4, 4);
        auto* image = thumb->gameObject()->AddComponent<UiImage>();
        image->raycastTarget = false;
        GameObject* entry = rt->gameObject();
        auto* item = entry->AddComponent<TrenchActionGroupItemButtonCtrl>();
        item->RectTransform = rt;
        item->Thumb = image;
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
    for (auto& lane : _buttons) {
        // A reference whose button is already gone is skipped here, and its entry goes with the
        // clear below.
        for (auto& [trench, button] : lane)
            if (button) engine::Destroy(button->gameObject());
        lane.clear();
    }
}

void TrenchActionButtons::ShowTrenchActionButton(int pathIndex, int trenchIndex) {
    if (pathIndex < 0 || pathIndex > 2 || !container) return;
    auto& lane = _buttons[size_t(pathIndex)];
    // A live button is only refreshed, so a trench never gets a second one. An entry whose button
    // has gone falls through and is overwritten below.
    if (auto it = lane.find(trenchIndex); it != lane.end() && it->second) {
        it->second->Refresh();
        return;
    }
    auto* area = container->GetComponent<engine::RectTransform>();
    if (!area) return;
    TrenchActionButtonCtrl* button = TrenchActionButtonCtrl::Create(*area);
    lane[trenchIndex] = Ref<TrenchActionButtonCtrl>(button);
    // Both indices go in before Init, which would otherwise look up the hold and the troops of the
    // wrong trench.
    button->coverIndex = trenchIndex;
    button->pathIndex = pathIndex;
    button->Init();
    // Places the new button along with the others, which works because it is already entered in
    // its lane.
    ResetTrenchActionButtonPositions();
}

TrenchActionButtonCtrl* TrenchActionButtons::GetTrenchActionButton(int pathIndex, int trenchIndex) const {
    if (pathIndex < 0 || pathIndex > 2) return nullptr;
    const auto& lane = _buttons[size_t(pathIndex)];
    auto it = lane.find(trenchIndex);
    // Null covers both a trench that has no entry and an entry whose button is gone.
    return it == lane.end() ? nullptr : it->second.Get();
}

void TrenchActionButtons::HideTrenchActionButton(int pathIndex, int trenchIndex) {
    if (pathIndex < 0 || pathIndex > 2) return;
    auto& lane = _buttons[size_t(pathIndex)];
    auto it = lane.find(trenchIndex);
    if (it == lane.end()) return;
    if (it->second) engine::Destroy(it->second->gameObject());
    lane.erase(it);
}

void TrenchActionButtons::RefreshTreanchActionButtons() {
    for (auto& lane : _buttons)
        for (auto& [trench, button] : lane)
            if (button) button->Refresh();
    // Done after the loop, because erasing an entry inside it would invalidate the iterator the
    // loop stands on.
    DropEmptyButtons();
}

void TrenchActionButtons::DropEmptyButtons() {
    // A button goes once the last of its troops has left the trench (or fallen there).
    for (auto& lane : _buttons)
        for (auto it = lane.begin(); it != lane.end();) {
            TrenchActionButtonCtrl* button = it->second.Get();
            if (button && button->HasTroops()) {
                ++it;
                continue;
            }
            if (button) {
                button->gameObject()->SetActive(false);
                engine::Destroy(button->gameObject());
            }
            // Reached for emptied trenches and for entries whose button no longer exists. erase
            // returns the next entry, so the loop does not advance by itself here.
            it = lane.erase(it);
        }
}

void TrenchActionButtons::ResetTrenchActionButtonPositions() {
    StageItemBaseCtrl* stage = Stage();
    if (!stage || !stage->WaypointsHelper) return;
    for (int p = 0; p < 3; ++p)
        for (auto& [trench, button] : _buttons[size_t(p)]) {
            const auto* path = stage->WaypointsHelper->GetPathway(p);
            // A button without a matching cover stays where it is: on a path with two covers,
            // trenches 0 and 1 are placed and trench 2 is skipped.
            if (!button || !button->RectTransform || !path || trench < 0 || trench >= int(path->Covers.size()))
                continue;
            const auto& cover = path->Covers[size_t(trench)];
            if (cover) OverlayTapPlacement::Place(*button->RectTransform, cover->transform().position(), {kOffsetX, 0});
        }
}
