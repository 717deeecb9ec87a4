#include "game/ui/overlay/OverlayTapPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

bool OverlayTapPlacement::Place(engine::RectTransform& element, engine::Vector3 world, engine::Vector2 offset) {
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* parent = element.transform().parent();
    auto* area = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!camera || !area) return false;
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, {screen.x, screen.y}, local))
        return false;
    element.anchoredPosition = {local.x + offset.x, local.y + offset.y};
    return true;
}
