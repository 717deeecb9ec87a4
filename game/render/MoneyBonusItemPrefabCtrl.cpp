#include "game/render/MoneyBonusItemPrefabCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/units/SceneItemBaseCtrl.h"

void MoneyBonusItemPrefabCtrl::Init() {
    _FindParent();
    _RestoreLook();
    SetState(Data::State::IDLE);
    _DestroyTapPoint();  // a pooled look serves a new box
    auto& hooks = BattleHooks::Get();
    if (_parent && hooks.overlayCreateMoneyBonusItemTapPoint && (!hooks.overlayExists || hooks.overlayExists()))
        moneyBonusItemTapPoint = engine::Ref<engine::GameObject>(hooks.overlayCreateMoneyBonusItemTapPoint(*_parent));
}

void MoneyBonusItemPrefabCtrl::SetState(Data::State state) {
    if (Animator) {
        if (state == Data::State::DESTROYED) Animator->SetTrigger("destroyed");
        else if (state == Data::State::ATTACK) Animator->SetTrigger("attack");
    }
    _currentState = state;
    // A box taken or gone takes no more taps: its invisible tap point would keep them from the ground.
    if (state == Data::State::DESTROYED) _DestroyTapPoint();
}

void MoneyBonusItemPrefabCtrl::_DestroyTapPoint() {
    if (engine::GameObject* g = moneyBonusItemTapPoint.Get()) {
        g->SetActive(false);
        engine::Destroy(g);
    }
    moneyBonusItemTapPoint.Reset();
}

void MoneyBonusItemPrefabCtrl::OnDestroy() { _DestroyTapPoint(); }
