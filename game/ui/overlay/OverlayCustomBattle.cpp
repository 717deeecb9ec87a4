// The battle overlay's custom battle editing layer: the row of placeable
// items (bunker and wire), drag handles over the trenches and the placed
// units, and the play button that starts the opponent.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/opponent/AIController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/ItemButtonCtrl.h"
#include "game/ui/overlay/StageItemDragComponentCtrl.h"

using namespace engine;

namespace {
// Ids of the items the editing row offers; LoadItemButtonsForCustomBattle makes one button for
// each.
constexpr int kBunker = 75, kWire = 643;

void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// Builder for the handle template, registered by RegisterOverlayTemplates. It has to stay outside
// the unnamed namespace, since that function lives in another source file.
void BuildStageItemDragComponent(GameObject& root) {
    auto* rt = root.GetComponent<RectTransform>();
    if (!rt) rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = StageItemDragComponentCtrl::kUnitSize;
    // Standing on its trench or unit: it reaches up over the lanes behind.
    rt->pivot = {0.5f, 0};
    // See-through (a border would fill the area behind it): a faint wash with brass edges.
    MakePanel(rt, Color{1, 0.92f, 0.7f, 0.12f}, 14, 0, 0, Color{}, 0, true);
    // One strip for each side: the value serves as anchor and pivot, so the strip lies inside the
    // edge. It is 3 wide and 16 shorter than the handle, which leaves 8 free at each end for the
    // rounded corners.
    for (float side : {0.f, 1.f})
        MakePanel(RectTransform::Create("Edge", &root)->Set({side, 0}, {side, 1}, {side, 0.5f}, {0, 0}, {3, -16}),
                  Color{0.87f, 0.73f, 0.41f, 0.85f}, 1.5f, 0);
    RectTransform* grip = RectTransform::Create("Grip", &root)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -8}, {64, 30});
    MakePanel(grip, Color::Rgba8(43, 52, 55, 230), 10, 0.3f, 2, Color::Rgba8(186, 150, 70));
    MakeLabel(RectTransform::Create("Label", grip->gameObject())->Stretch(), "< >", 18, Color::Rgba8(222, 186, 104),
              TextAnchor::MiddleCenter, true);
    // Added to the root itself, because the functions that instantiate the template look for this
    // component on the returned object.
    auto* handle = root.AddComponent<StageItemDragComponentCtrl>();
    handle->RectTransform = Ref<RectTransform>(rt);
}

void GameOverlayWindowCtrl::LoadItemButtonsForCustomBattle() {
    GameObject* row = CustomBattleItemButtonsRow.Get();
    if (!row) return;
    // Walks from the last child to the first, so removing one does not shift those still to be
    // visited. Each is deactivated before Destroy and so is out of sight whether or not it goes at
    // once. Emptying the row first also keeps a repeated call from doubling the buttons.
    for (int i = row->childCount() - 1; i >= 0; --i) {
        GameObject* child = row->GetChild(i);
        child->SetActive(false);
        Destroy(child);
    }
    for (int id : {kBunker, kWire}) {
        GameObject* object = Templates::Instantiate(kItemButtonTemplate, row, true);
        auto* button = object ? object->GetComponent<ItemButtonCtrl>() : nullptr;
        if (!button) continue;
        object->SetName("CustomItemButton_" + std::to_string(id));
        // SetData has to come first: it ends with the button dimmed and may show the price panel
        // again. The two steps after it undo exactly that for the editor.
        button->SetData(id);
        button->ChangeState(true);
        // Placed for free: no price.
        if (GameObject* price = object->Find("Container/Group/PricePanel")) price->SetActive(false);
        // A tap places the item on the field instead of choosing a unit to deploy.
        if (auto* click = button->Container ? button->Container->GetComponent<Button>() : nullptr) {
            // The template's own handler would run OnClickThis and set the director's selected
            // unit. It is removed so that a tap only places an item.
            click->onClick.Clear();
            // The overlay is held through a Ref and tested on each tap, and the id is copied, so
            // the handler relies on nothing local to this loop.
            Ref<GameOverlayWindowCtrl> self(this);
            click->onClick.Add([self, id] {
                if (self) self->AddSceneItemForCustomBattle(id);
            });
        }
    }
}

// Returns null when the stage, its waypoints, the main camera or lane 0's start point is missing,
// or when the director adds no unit. A unit that was added gets a drag handle straight away, so it
// can be moved.
SceneItemBaseCtrl* GameOverlayWindowCtrl::AddSceneItemForCustomBattle(int itemId) {
    SceneController* director = SceneController::instance;
    StageItemBaseCtrl* stage = director ? director->stage() : nullptr;
    WaypointsHelperCtrl* waypoints = stage ? stage->WaypointsHelper.Get() : nullptr;
    Camera* camera = Camera::main();
    if (!waypoints || !camera) return nullptr;
    const auto* lane = waypoints->GetPathway(0);
    if (!lane || !lane->StartPoint) return nullptr;
    // Under the middle of the screen, standing on lane 0's ground.
    const Vector2 screen = Canvas::screenSize();
    Vector3 position = lane->StartPoint->transform().position();
    // Only x comes from the screen centre; y and z stay those of the lane's start point, which
    // keeps the item on the lane wherever the camera looks.
    position.x = camera->ScreenToWorldPoint({screen.x / 2, screen.y / 2, 0}).x;
    SceneItemBaseCtrl* unit = director->AddSceneItem(itemId, std::string(), true, position, 0);
    if (unit) CreateTrenchDragComponentItem(*unit);
    return unit;
}

// This overload ties a handle to a trench by its index, the other one to a placed unit. Each fills
// just its own field of the options and leaves the other at its default. Both need the middle
// container and return null without it.
StageItemDragComponentCtrl* GameOverlayWindowCtrl::CreateTrenchDragComponentItem(int trenchIndex) {
    if (!MiddleContainer) return nullptr;
    GameObject* object = Templates::Instantiate(kStageItemDragComponentTemplate, MiddleContainer.Get(), true);
    auto* handle = object ? object->GetComponent<StageItemDragComponentCtrl>() : nullptr;
    if (!handle) return nullptr;
    object->SetName("StageItemDragComponent_Trench_" + std::to_string(trenchIndex));
    StageItemDragComponenOptions options;
    options.trenchIndex = trenchIndex;
    handle->SetData(options);
    // Kept in the list so that StartCutomBattleWar can remove every handle when editing ends.
    _stageItemDragComponents.emplace_back(handle);
    return handle;
}

StageItemDragComponentCtrl* GameOverlayWindowCtrl::CreateTrenchDragComponentItem(SceneItemBaseCtrl& inst) {
    if (!MiddleContainer) return nullptr;
    GameObject* object = Templates::Instantiate(kStageItemDragComponentTemplate, MiddleContainer.Get(), true);
    auto* handle = object ? object->GetComponent<StageItemDragComponentCtrl>() : nullptr;
    if (!handle) return nullptr;
    // The number is the count of handles before this one, trenches included: after three trench
    // handles the first placed item is named with 3.
    object->SetName("StageItemDragComponent_Item_" + std::to_string(_stageItemDragComponents.size()));
    StageItemDragComponenOptions options;
    options.sceneItem = Ref<SceneItemBaseCtrl>(&inst);
    handle->SetData(options);
    _stageItemDragComponents.emplace_back(handle);
    return handle;
}

// Switches from editing to fighting: the editor's row and play button give way to the normal unit
// row, the opponent is started, and the drag handles go, so the layout can no longer be dragged.
void GameOverlayWindowCtrl::StartCutomBattleWar() {
    SetActive(BottomContainerForCustomBattle, false);
    SetActive(CustomBattlePlayButton, false);
    ShowBottomContainer(true);
    if (AIController::instance) AIController::instance->OnStartPlayCustomBattle();
    // An entry can be empty if its handle has gone in the meantime, hence the test. The list is
    // cleared afterwards so it does not keep references to destroyed handles.
    for (const auto& handle : _stageItemDragComponents)
        if (handle) {
            handle->gameObject()->SetActive(false);
            Destroy(handle->gameObject());
        }
    _stageItemDragComponents.clear();
}

// The counterpart of StartCutomBattleWar: it swaps the normal unit row for the editor's row. Both
// the row and the play button inside it are built hidden, so each needs its own activation.
void GameOverlayWindowCtrl::ShowCustomBattleEditor() {
    LoadItemButtonsForCustomBattle();
    SetActive(BottomContainerForCustomBattle, true);
    SetActive(CustomBattlePlayButton, true);
    ShowBottomContainer(false);
    SceneController* director = SceneController::instance;
    StageItemBaseCtrl* stage = director ? director->stage() : nullptr;
    // Without a stage the count is zero and no handle is made. Otherwise the indices run from 0 to
    // the count minus one.
    const int trenches = stage ? stage->FlatTrenchCount() : 0;
    for (int k = 0; k < trenches; ++k) CreateTrenchDragComponentItem(k);
}
