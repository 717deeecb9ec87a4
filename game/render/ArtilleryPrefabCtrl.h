#pragma once
// A skeletal field gun; its crew, when there is one, takes its idle and
// firing states.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/render/SceneItemPrefabCtrl.h"

class ArtilleryPrefabCtrl : public SceneItemPrefabCtrl {
public:
    engine::GameObject* ArtilleryControllerPosition = nullptr;

    void Init() override;
    void SetState(Data::State state) override;
    // Puts a crew unit beside the gun after 0.5 s; the gun is destroyed when the crew dies.
    engine::Routine _InstantiateArtilleryController();

private:
    engine::Ref<SceneItemBaseCtrl> _artilleryController;
};
