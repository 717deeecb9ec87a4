/*
 * KillAfter stores a start time and a duration, and Update compares them with the clock until Kill
 * returns the object, or merely deactivates it when there is no scene controller.
 */
#include "game/battle/units/ParticleItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/battle/director/SceneController.h"

void ParticleItemCtrl::KillAfter(float time) {
    _startTime = float(engine::Time::time());
    _killTime = time;
}

void ParticleItemCtrl::Kill() {
    if (SceneController::instance) SceneController::instance->ReturnParticle(gameObject());
    else gameObject()->SetActive(false);
}

void ParticleItemCtrl::Update() {
    if (float(engine::Time::time()) - _startTime >= _killTime) Kill();
}
