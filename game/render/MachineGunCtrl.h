#pragma once
// The gun of a machine-gunner: aimed while it stands or fires, carried otherwise.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/Data.h"

class MachineGunCtrl : public engine::Component {
public:
    engine::Vector3 runningPosition{};
    engine::Vector3 aimingPosition{};

    void SetState(Data::State state);
};
