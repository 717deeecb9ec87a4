#include "game/render/MoneyBonusItemPrefabCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/units/SceneItemBaseCtrl.h"

void MoneyBonusItemPrefabCtrl::Init() {
    _FindParent();
    _RestoreLook();
    SetState(Data::State::IDLE);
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
}

void MoneyBonusItemPrefabCtrl::OnDestroy() {
    if (engine::GameObject* g = moneyBonusItemTapPoint.Get()) engine::Destroy(g);
}
