#pragma once
// A sandbagged machine-gun nest: a crew unit is put behind the bags 0.5 s
// after it is placed, takes its states, and dies with it.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/render/SceneItemPrefabCtrl.h"

class SackMGGuyPrefabCtrl : public SceneItemPrefabCtrl {
public:
    engine::GameObject* SackMGGuyControllerPosition = nullptr;

    void Init() override;
    void SetState(Data::State state) override;

private:
    engine::Routine _InstantiateController();
    engine::Ref<SceneItemBaseCtrl> _sackMGGuyController;
};
