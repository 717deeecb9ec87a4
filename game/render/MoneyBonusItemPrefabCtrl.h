#pragma once
// The money-bonus box: its animator takes "attack" and "destroyed", and it
// has a tap point on the battle overlay while it lives.
#include "engine/core/Object.h"
#include "game/render/SceneItemPrefabCtrl.h"

namespace engine {
class Animator;
}

class MoneyBonusItemPrefabCtrl : public SceneItemPrefabCtrl {
public:
    engine::Animator* Animator = nullptr;

    void Init() override;
    void SetState(Data::State state) override;
    void OnEnable() override { SetState(_currentState); }
    void OnDisable() override { SetState(_currentState); }
    void OnDestroy() override;

private:
    void _DestroyTapPoint();
    engine::Ref<engine::GameObject> moneyBonusItemTapPoint;
};
