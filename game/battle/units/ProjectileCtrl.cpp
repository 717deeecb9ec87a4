/*
 * Flies one projectile from its firing unit to a target point and reports the landing back to that
 * unit. SetData stores the shot and starts _Launch, which waits for the entry time, fixes the
 * start point and arrival time, and then lets Update move the object. Update takes its height from
 * FlightY and calls OnArrived when the arrival time is reached. The damage is dealt by the firing
 * unit's attack helper.
 */
#include "game/battle/units/ProjectileCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/ProjectileItemData.h"

using engine::Vector3;

void ProjectileCtrl::SetData(const Data::ProjectileItemData& projectile, SceneItemBaseCtrl* from, Vector3 to) {
    if (SmokeTrail) SmokeTrail->Stop();
    if (SpriteRenderer) SpriteRenderer->SetEnabled(false);
    projectileItem = itemData = &projectile;
    parent = from;
    // Unit objects are reused, so the reference alone does not identify the shooter; the serial
    // tells whether it is still in the same use.
    parentSerial = from ? from->useSerial() : 0;
    target = to;
    projectileStarted = false;
    arrived = false;
    StopAllRoutines();
    StartRoutine(_Launch(++_launch));
}

engine::Routine ProjectileCtrl::_Launch(int launch) {
    co_await engine::WaitForSeconds(itemData->entryTime);
    // A newer SetData has raised _launch, so a routine left from an earlier shot must not touch
    // the new one.
    if (launch != _launch) co_return;
    SceneItemBaseCtrl* p = parent.Get();
    if (p && p->useSerial() == parentSerial && p->RenderHelper) startPosition = p->RenderHelper->GetGunPointPosition();
    else startPosition = transform().position();
    transform().SetPosition(startPosition);
    const float speed = itemData->speed > 0 ? itemData->speed : 1.f;
    // Flight time depends on horizontal distance alone: 6 units at speed 3 take 2 seconds. The
    // floor of 1 on speed keeps the division finite.
    timeOfArrival = float(engine::Time::time()) + std::abs(target.x - startPosition.x) / speed;
    projectileStarted = true;
    if (SpriteRenderer) SpriteRenderer->SetEnabled(true);
    co_await engine::WaitForSeconds(0.1);
    if (launch != _launch) co_return;
    if (SmokeTrail) SmokeTrail->Play();
    if (!itemData->attackSound.empty() && SceneItemWorld::instance)
        SceneItemWorld::instance->PlaySound(itemData->attackSound, 0.5f, false);
}

// The parabola term is 0 at both ends and equals the item's height halfway. From (0, 0) to (4, 0)
// with height 2, x = 2 gives 2 * (-2) * 2 / (16 * -0.25) = 2.
float ProjectileCtrl::FlightY(float x) const {
    const float D = target.x - startPosition.x;
    if (D == 0) return target.y;  // no flight: it is already at the target
    const float u = std::clamp((x - startPosition.x) / D, 0.f, 1.f);
    const float h = itemData ? itemData->height : 0.f;
    return startPosition.y + (target.y - startPosition.y) * u +
           h * (x - target.x) * (x - startPosition.x) / (D * D * -0.25f);
}

void ProjectileCtrl::Update() {
    if (!projectileStarted || !itemData) return;
    const Vector3 before = transform().position();
    float x = before.x;
    const float step = itemData->speed * engine::Time::deltaTime();
    // The last step is cut to the remaining distance, so the projectile does not overshoot and
    // swing back.
    if (std::abs(target.x - x) <= step) x = target.x;
    else x += target.x > x ? step : -step;
    const Vector3 now(x, FlightY(x), before.z);
    transform().SetPosition(now);
    if (itemData->alignWithDirection && SpriteRenderer) {
        const Vector3 d = now - before;
        if (d.x != 0 || d.y != 0) SpriteRenderer->transform().SetRotationZ(std::atan2(d.y, d.x) * 180.f / 3.14159265f);
    }
    // Landing goes by the clock, not by the position reached.
    if (float(engine::Time::time()) >= timeOfArrival) OnArrived();
}

void ProjectileCtrl::OnArrived() {
    if (SpriteRenderer) SpriteRenderer->SetEnabled(false);
    projectileStarted = false;
    arrived = true;
    // The firing unit must still be the one that fired (its object may serve another unit by now).
    SceneItemBaseCtrl* p = parent.Get();
    if (p && p->useSerial() == parentSerial && p->AttackHelper) p->AttackHelper->OnArrivedProjectile(target);
    engine::Destroy(gameObject(), 5);
}
