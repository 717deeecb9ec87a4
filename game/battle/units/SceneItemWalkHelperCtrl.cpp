/*
 * Moves a unit towards one target point at a time. StartWalk picks the next waypoint for the
 * unit's side, or handles the lane's end. Update steps towards it and on arrival either lets the
 * unit walk on, by StopWalk and then StartWalk, or reports the cover through OnReachedCover.
 * Because StartWalk returns at once while walkStarted is set, that order matters. Callbacks and
 * StartWalk may unload the unit, so its state is checked again after them.
 */
#include "game/battle/units/SceneItemWalkHelperCtrl.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/BuildConfig.h"
#include "game/data/SceneItemData.h"
#include "game/sound/SoundController.h"

using engine::Vector3;
using namespace SceneItemIds;

void SceneItemWalkHelperCtrl::SetParent(SceneItemBaseCtrl* parent) {
    _parent = parent;
    // Needs _parent set already, since the guard line depends on the side.
    Init();
    const float record = parent && parent->itemData ? parent->itemData->speed : 1.f;
    const float factor = BuildConfig::newWorldOrder ? 0.9f : 1.0f;
    // Fixed until the next SetParent: a record speed of 1 with newWorldOrder and a randomParameter
    // of 0.5 gives 0.9 + 0.05 = 0.95.
    _speed = record * factor + (parent ? parent->randomParameter : 0.f) * 0.1f;
}

void SceneItemWalkHelperCtrl::Init() {
    StopWalkSound();
    walkStarted = walkAfterReload = false;
    // With these values the guard test in Update holds anywhere on the lane, so
    // OnReachedGuardPosition can fire from the first walking frame until a nearer line is set.
    guardPositionX = (_parent && _parent->isEnemy) ? 999999.f : -999999.f;
}

void SceneItemWalkHelperCtrl::Unload() { StopWalkSound(); }

void SceneItemWalkHelperCtrl::StartWalk() {
    SceneItemBaseCtrl* u = _parent;
    if (!u || !u->itemData || walkStarted) return;
    if (!u->finishedEntry) {
        // The request is noted on the unit rather than lost.
        u->_walkAfterEntry = true;
        return;
    }
    if (u->AttackHelper && u->AttackHelper->onReload && !u->IsUnderWay()) {
        walkAfterReload = true;
        return;
    }
    walkAfterReload = false;
    if (u->itemData->itemId == FIGHTER_JET) return;
    SceneItemWorld* w = SceneItemWorld::instance;
    if (!w) return;
    const int lane = u->pathwayIndex;
    const int count = w->PointCount(lane);
    int index = w->PositionToPointIndex(lane, u->GetPosition(), u->isEnemy);
    // An enemy right of its lane's last waypoint heads for that waypoint
    // rather than counting as off the lane's end.
    if (u->isEnemy && index == -1 && count > 0) index = count;
    // Enemies walk towards lower indices, the others towards higher ones. With waypoints at x = 0,
    // 4 and 8, a unit at 4 heads for 8, an enemy there for 0.
    const int next = u->isEnemy ? index - 1 : index + 1;
    if (next >= 0 && next < count) {
        _targetPosition = w->Point(lane, next);
        // Stopping short of the last waypoint keeps it ahead of the unit, so a later StartWalk
        // finds it again instead of the lane's end.
        if (next == count - 1 && u->itemData->dragAndDrop) _targetPosition.x -= 0.5f;
        if (u->itemData->walkAboveTrench && w->IsPointIsCover(lane, next) && next > 0)
            _targetPosition.y = w->Point(lane, next - 1).y - 0.05f;
        if (u->parentAttackerForGhost) {
            StopWalk();
            return;
        }
        // Set for units that cannot walk as well; Update ignores those.
        walkStarted = true;
        if (u->itemData->isWalkable) {
            StartWalkSound();
            if (u->RenderHelper) u->RenderHelper->SetState(Data::State::WALK);
        }
        return;
    }
    // Off the lane's end. A gas cloud stays there until it thins out: it is no flank.
    if (u->itemData->itemId == GAS) {
        StopWalk();
        return;
    }
    if (u->itemData->itemId != SPY_GIRL) {
        // Outside the war the unit stays where it is, neither counted as a flank nor unloaded.
        if (!w->WarStarted() || w->WarEnded()) return;
        w->OnUnitFlanked(*u);
    }
    u->Unload();
}

void SceneItemWalkHelperCtrl::StopWalk() {
    // Also drops a walk that was waiting for the reload.
    walkStarted = walkAfterReload = false;
    if (_parent && _parent->RenderHelper) _parent->RenderHelper->SetState(Data::State::IDLE);
    StopWalkSound();
}

void SceneItemWalkHelperCtrl::StartWalkSound() {
    // A source already held is kept, so repeated starts do not stack sounds.
    if (!_parent || !_parent->itemData || _parent->itemData->walkSound.empty() || walkSound) return;
    if (SoundController::instance)
        walkSound = engine::Ref<engine::AudioSource>(
            SoundController::instance->PlaySoundEffect(_parent->itemData->walkSound, true, 1));
}

void SceneItemWalkHelperCtrl::StopWalkSound() {
    if (engine::AudioSource* source = walkSound.Get()) source->Stop();
    walkSound.Reset();
}

// Places the unit on the straight line between its lane's ends, ignoring waypoints between. On a
// lane from x = 0 to 10, 0.25 gives 2.5, or 7.5 for an enemy.
void SceneItemWalkHelperCtrl::SetInterpolationPosition(float v) {
    SceneItemWorld* w = SceneItemWorld::instance;
    if (!_parent || !w) return;
    v = std::clamp(v, 0.f, 1.f);
    const int lane = _parent->pathwayIndex;
    const int n = w->PointCount(lane);
    if (n == 0) return;
    const Vector3 first = w->Point(lane, 0), last = w->Point(lane, n - 1);
    const Vector3 from = _parent->isEnemy ? last : first;
    const Vector3 to = _parent->isEnemy ? first : last;
    _parent->SetPosition(from + (to - from) * v);
    StopWalk();
}

void SceneItemWalkHelperCtrl::Update() {
    SceneItemBaseCtrl* u = _parent;
    if (!walkStarted || !u || !u->itemData || !u->itemData->isWalkable) return;
    SceneItemWorld* w = SceneItemWorld::instance;
    if (!w) return;
    const Vector3 pos = u->GetPosition();
    const Vector3 d = _targetPosition - pos;
    const float dist = d.Length();
    const float step = engine::Time::deltaTime() * _speed * (u->isOnWire ? 0.7f : 1.f);
    // A step longer than the distance left lands exactly on the target. PositionToCoverIndex
    // relies on this, as it compares x for equality for units that are not enemies. A zero
    // distance counts as arrived and avoids the division.
    const float fraction = dist > 0 ? std::clamp(step / dist, 0.f, 1.f) : 1.f;
    u->SetPosition(fraction >= 1.f ? _targetPosition : pos + d * fraction);
    OnWalk.Invoke();

    if (u->itemData->itemId == SPY_GIRL && !u->spyPlanted && u->GetPositionX() >= w->spygirlTargetPosition.x) {
        w->DropTimeBomb(w->spygirlTargetPosition, *u);
        // Read before Unload. The unit that DropEnemy returns is marked spyPlanted so that it does
        // not plant a second bomb.
        const Vector3 at = u->GetPosition();
        u->Unload();
        if (SceneController::instance)
            if (SceneItemBaseCtrl* back = SceneController::instance->DropEnemy(SPY_GIRL, at)) back->spyPlanted = true;
        return;
    }

    // Measured afresh, since OnWalk listeners may have moved the unit. The limit is a squared
    // length, so it means 0.00001 units.
    const Vector3 rest = _targetPosition - u->GetPosition();
    if (rest.x * rest.x + rest.y * rest.y + rest.z * rest.z < 1e-10f) {
        const int lane = u->pathwayIndex;
        const int cover = w->PositionToCoverIndex(lane, u->GetPosition(), u->isEnemy);
        if (!u->isEnemy && w->IsTrenchOpen(lane, cover)) {
            if (cover != -1) u->currentCoverIndex = cover;
            StopWalk();
            StartWalk();
        } else {
            bool passOn = cover == -1 || u->itemData->avoidTrench;
            // If OccuppiedCover() is 2, a unit without runAndHit walks on from cover 1 but may
            // enter cover 2.
            if (!u->isEnemy && !u->itemData->runAndHit && cover < w->OccuppiedCover()) passOn = true;
            if (passOn) {
                StopWalk();
                StartWalk();
            } else if (OnReachedCover) {
                OnReachedCover(cover);
                // Seated: it waits in the trench for an order rather than
                // arriving at the same stop again every frame.
                if (u->IsLive() && u->isInCover && walkStarted) {
                    // The callback may have chosen a new target, so the walk ends only if the unit
                    // still rests on this one. StopWalk is not used because it would also set the
                    // IDLE state.
                    const Vector3 r = _targetPosition - u->GetPosition();
                    if (r.x * r.x + r.y * r.y + r.z * r.z < 1e-10f) walkStarted = false;
                }
            }
        }
        if (!u->IsLive()) return;
    }

    if (!u->itemData->runAndHit && OnReachedGuardPosition) {
        const float x = u->GetPositionX();
        if ((!u->isEnemy && x >= guardPositionX) || (u->isEnemy && x <= guardPositionX)) OnReachedGuardPosition();
    }
}
