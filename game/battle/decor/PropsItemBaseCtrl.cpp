/*
 * Gives a prop one random sprite the first time it is enabled and sets its height by the sprite's
 * name; _done keeps that draw through later disabling and enabling.
 */
#include "game/battle/decor/PropsItemBaseCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void PropsItemBaseCtrl::OnEnable() {
    if (_done) return;
    _done = true;
    engine::SpriteRenderer* r = Sprite.Get();
    if (!r || propsSet1.empty()) return;
    engine::Random& fx = engine::Random::Fx();
    r->sprite = propsSet1[size_t(fx.Range(0, int(propsSet1.size())))];
    const std::string name = r->sprite ? r->sprite->name : std::string();
    engine::Vector3 local{0, 0, 0};
    // Names not matched here stay at the local origin.
    if (name == "barrel") local.y = 2.5f;
    else if (name == "pit_1" || name == "pit_2" || name == "pit_3") local.y = fx.Range(-0.6f, 1.2f);
    r->transform().SetLocalPosition(local);
}
