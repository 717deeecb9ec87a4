/*
 * Forwards drag events to the camera controller, ignoring the event data and doing nothing while
 * no controller exists.
 */
#include "game/ui/UIBehaviour.h"

#include "engine/ui/RectTransform.h"
#include "game/battle/CameraController.h"

void UIBehaviour::SetData(const UIBehaviourOptions&) {}

void UIBehaviour::OnBeginDrag(engine::PointerEventData&) {
    if (CameraController::instance) CameraController::instance->OnBeginDragUIBehaviour();
}

// The camera has no separate drag notification.
void UIBehaviour::OnDrag(engine::PointerEventData&) {
    if (CameraController::instance) CameraController::instance->OnBeginDragUIBehaviour();
}

void UIBehaviour::OnEndDrag(engine::PointerEventData&) {
    if (CameraController::instance) CameraController::instance->OnEndDragUIBehaviour();
}

// Puts the element's anchored position at zero; an object without a RectTransform is left as it
// is.
void UIBehaviour::Recenter() {
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};
}
