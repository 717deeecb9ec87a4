/*
 * Moves the gun between two local positions; only IDLE and ATTACK count as aimed.
 */
#include "game/render/MachineGunCtrl.h"

#include "engine/core/Transform.h"

void MachineGunCtrl::SetState(Data::State state) {
    const bool aimed = state == Data::State::IDLE || state == Data::State::ATTACK;
    transform().SetLocalPosition(aimed ? aimingPosition : runningPosition);
}
