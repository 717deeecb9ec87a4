/*
 * Stores one probe's visibility in its unit's left or right flag and switches the unit's graphics
 * only when the combined result changes. If the left probe leaves while the right is still seen,
 * nothing is switched; the second departure hides the unit.
 */
#include "game/render/VisiblityDetectorCtrl.h"

#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/SceneItemData.h"
#include "game/render/SceneItemRenderHelperCtrl.h"

void VisiblityDetectorCtrl::_Set(bool visible) {
    SceneItemBaseCtrl* u = parent;
    // Nothing while the unit itself goes (its probes go dark with it).
    if (!u || !u->objectActive() || !u->itemData || !u->itemData->renderData.invisibleOnOutOfScreen) return;
    (isLeft ? u->leftVisibleOnScreen : u->rightVisibleOnScreen) = visible;
    const bool any = u->leftVisibleOnScreen || u->rightVisibleOnScreen;
    if (!any && u->isVisibleOnScreen) {
        u->isVisibleOnScreen = false;
        if (u->RenderHelper) u->RenderHelper->SetOnScreen(false);
    } else if (any && !u->isVisibleOnScreen) {
        u->isVisibleOnScreen = true;
        if (u->RenderHelper) u->RenderHelper->SetOnScreen(true);
    }
}
