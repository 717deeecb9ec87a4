#pragma once
// A skeletal aircraft: its animator takes the state as a trigger; fighters and
// bombers fly along the top of the view.
#include "game/render/SceneItemPrefabCtrl.h"

namespace engine {
class Animator;
}

class AircraftPrefabCtrl : public SceneItemPrefabCtrl {
public:
    engine::Animator* Animator = nullptr;
    void SetState(Data::State state) override;
};
