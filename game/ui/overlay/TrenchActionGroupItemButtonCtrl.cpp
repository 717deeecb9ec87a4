/*
 * Fills one squad entry from its options and, on a tap, passes the stored lane, trench and squad
 * ids to the scene director. Until SetData has run with the matching options type the squad id
 * stays -1, and a tap does nothing.
 */
#include "game/ui/overlay/TrenchActionGroupItemButtonCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/ui/widgets/WidgetSprites.h"

void TrenchActionGroupItemButtonCtrl::SetData(const UIBehaviourOptions& data) {
    UIBehaviour::SetData(data);
    const auto* options = dynamic_cast<const TrenchActionGroupItemButtonOptions*>(&data);
    if (!options) return;
    _itemData = Items::instance ? Items::instance->GetSceneItemById(options->itemId) : nullptr;
    _bunchId = data.id;
    _trenchIndex = options->trenchIndex;
    _pathIndex = options->pathIndex;
    if (Thumb) {
        auto sprite = _itemData ? WidgetSprites::Get(_itemData->renderData.thumbName) : nullptr;
        // An unknown item or a missing thumbnail falls back to the idle soldier frame.
        Thumb->sprite = sprite ? sprite : WidgetSprites::SoldierFrame("idle_00");
    }
}

void TrenchActionGroupItemButtonCtrl::OnClickThis() {
    if (SceneController* director = SceneController::instance; director && _bunchId != -1)
        director->OpenTrenchUserForBunch(_pathIndex, _trenchIndex, _bunchId);
}
