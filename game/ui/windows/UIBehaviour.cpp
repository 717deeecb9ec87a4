/*
 * Passes an element's drag events on to the battle camera when one exists, and gives the texts
 * below the element their localisation holders on its first enable.
 */
#include "game/ui/windows/UIBehaviour.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/stage/CameraController.h"
#include "game/data/BuildConfig.h"
#include "game/ui/localization/LocalizationText.h"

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

void UIBehaviour::Recenter() {
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};
}

void UIBehaviour::OnEnable() {
    if (_holdersAdded) return;
    // Set before the build check, so the walk over the children happens at most once. Texts added
    // below the element later get no holder here, and a subclass that overrides OnEnable must call
    // this one to keep the step.
    _holdersAdded = true;
    if (!BuildConfig::localizationEnabled) return;
    for (engine::Text* text : gameObject()->GetComponentsInChildren<engine::Text>(true))
        if (!text->GetComponent<LocalizationText>()) text->gameObject()->AddComponent<LocalizationText>();
}
