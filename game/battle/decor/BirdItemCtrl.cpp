/*
 * Moves a bird across the stage between the start and end points of the stage's waypoints. SetData
 * places it near one of them and fixes its direction and speed, then Update steps it every frame
 * and destroys it past the opposite point. Without a director, stage or waypoints, both methods do
 * nothing.
 */
#include "game/battle/decor/BirdItemCtrl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"

namespace {
WaypointsHelperCtrl* Lanes() {
    SceneController* director = SceneController::instance;
    StageItemBaseCtrl* stage = director ? director->stage() : nullptr;
    return stage ? stage->WaypointsHelper.Get() : nullptr;
}
}  // namespace

void BirdItemCtrl::SetData(bool fromRight) {
    WaypointsHelperCtrl* lanes = Lanes();
    if (!lanes) return;
    engine::GameObject* end = (fromRight ? lanes->EndPoint : lanes->StartPoint).Get();
    if (!end) return;
    isFromRight = fromRight;
    engine::Random& fx = engine::Random::Fx();
    engine::Vector3 p = end->transform().position();
    p.x += fx.Range(-0.5f, 0.5f);
    p.y += fx.Range(1.9f, 2.5f);
    transform().SetPosition(p);
    const float speed = fx.Range(speedMin, speedMax);
    translationVector = {fromRight ? -speed : speed, 0, 0};
    if (engine::GameObject* art = Container.Get()) {
        engine::Vector3 s = art->transform().localScale();
        // Taking the absolute value first sets the facing outright, so a second SetData with the
        // same direction does not flip the art back.
        s.x = fromRight ? -std::abs(s.x) : std::abs(s.x);
        art->transform().SetLocalScale(s);
    }
}

void BirdItemCtrl::Update() {
    SceneController* director = SceneController::instance;
    WaypointsHelperCtrl* lanes = Lanes();
    // The step is per frame and not scaled by time, so a zero time scale would not stop it; the
    // pause has to be checked here.
    if (!director || !lanes || director->isPaused) return;
    engine::Transform& t = transform();
    t.SetPosition(t.position() + translationVector);
    const float x = t.position().x;
    // The sign of the step picks the end to test, because the random offset may start a bird up to
    // 0.5 beyond the end it comes from.
    if (translationVector.x > 0 && lanes->EndPoint && x > lanes->EndPoint->transform().position().x)
        engine::Destroy(gameObject());
    else if (translationVector.x < 0 && lanes->StartPoint && x < lanes->StartPoint->transform().position().x)
        engine::Destroy(gameObject());
}
