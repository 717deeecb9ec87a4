/*
 * Advances a material's horizontal texture offset each frame by speed times delta time; without a
 * mesh renderer's material, Update does nothing.
 */
#include "game/battle/decor/Scroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

void Scroll::OnEnable() {
    if (_material) return;
    if (auto* r = gameObject()->GetComponent<engine::MeshRenderer>()) _material = r->material;
}

void Scroll::Update() {
    if (!_material) return;
    currentscroll += speed * engine::Time::deltaTime();
    _material->textureOffset = {currentscroll, 0};
}
