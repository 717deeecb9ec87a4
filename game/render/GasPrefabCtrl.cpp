/*
 * Drives two particle plumes in opposite directions from the unit's attack data; outside ATTACK
 * they are starved rather than stopped.
 */
#include "game/render/GasPrefabCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/SceneItemData.h"

void GasPrefabCtrl::SetState(Data::State state) {
    if (!_parent) return;
    _currentState = state;
    auto* left = ParticleLeft ? ParticleLeft->GetComponent<engine::ParticleSystem>() : nullptr;
    auto* right = ParticleRight ? ParticleRight->GetComponent<engine::ParticleSystem>() : nullptr;
    if (state == Data::State::ATTACK) {
        const float speed = _parent->itemData ? _parent->itemData->splashAttackRadiusSpeed : 0.f;
        // A particle travels speed times lifetime: a range of 6 gives a lifetime of 3, so at speed
        // 2 it gets 6 units away.
        const float life = _parent->attackRange * 0.5f;
        for (auto* o : {ParticleLeft, ParticleRight})
            if (o) o->SetActive(true);
        if (left) left->startSpeed = -speed, left->startLifetime = life, left->Play();
        if (right) right->startSpeed = speed, right->startLifetime = life, right->Play();
    } else {
        // New particles get no lifetime, while the plume objects stay active.
        if (left) left->startLifetime = 0;
        if (right) right->startLifetime = 0;
    }
}
