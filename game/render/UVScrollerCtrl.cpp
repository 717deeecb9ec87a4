/*
 * Moves a raw image's texture rectangle by scroll times the frame's duration, so the speed does
 * not depend on the frame rate.
 */
#include "game/render/UVScrollerCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"

void UVScrollerCtrl::OnEnable() {
    if (!RawImage) RawImage = gameObject()->GetComponent<engine::RawImage>();
}

void UVScrollerCtrl::Update() {
    if (!RawImage) return;
    const float dt = engine::Time::deltaTime();
    offset = {offset.x + scroll.x * dt, offset.y + scroll.y * dt};
    RawImage->uvRect = {offset.x, offset.y, repeatCount.x, repeatCount.y};
}
