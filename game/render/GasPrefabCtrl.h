#pragma once
// A gas cloud: two particle plumes, left and right, spread as far as the
// unit's attack range while it attacks.
#include "game/render/SceneItemPrefabCtrl.h"

class GasPrefabCtrl : public SceneItemPrefabCtrl {
public:
    engine::GameObject* ParticleLeft = nullptr;
    engine::GameObject* ParticleRight = nullptr;
    void SetState(Data::State state) override;
};
