/*
 * Turns three unit states into animator triggers, and for two item kinds also sets the main sprite
 * just below the upper edge of the main camera's view.
 */
#include "game/render/AircraftPrefabCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/SceneItemData.h"

void AircraftPrefabCtrl::SetState(Data::State state) {
    _currentState = state;
    if (Animator) {
        if (state == Data::State::IDLE) Animator->SetTrigger("idle");
        else if (state == Data::State::WALK) Animator->SetTrigger("walk");
        else if (state == Data::State::ATTACK) Animator->SetTrigger("attack");
    }
    const int id = _parent && _parent->itemData ? _parent->itemData->itemId : -1;
    if ((id == SceneItemIds::BOMBER || id == SceneItemIds::FIGHTER_JET) && MainSprite) {
        if (engine::Camera* cam = engine::Camera::main()) {
            // With the view's upper edge at world y = 5 the sprite goes to y = 4. This runs only
            // in SetState, so a later camera move is not followed here.
            const float top = cam->ScreenToWorldPoint({0, float(cam->pixelHeight()), 0}).y - 1.0f;
            auto& t = MainSprite->transform();
            const auto p = t.position();
            t.SetPosition({p.x, top, p.z});
        }
    }
}
