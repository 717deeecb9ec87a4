#pragma once
// The money generator's production and the time bomb's countdown.
#include "engine/core/Component.h"

class SceneItemBaseCtrl;

class SceneItemSpecialHelperCtrl : public engine::Component {
public:
    float startTime = 0.f;
    bool bonusMoneyIsReady = false;
    bool timeBombExploded = false;

    void SetParent(SceneItemBaseCtrl* parent);
    void Unload();
    void OnUnitKilled() {}
    void Update() override;
    // The pending money bonus was collected: production starts again.
    void OnBonusCollected();

private:
    engine::Routine _TimeBombRoutine(int serial);
    SceneItemBaseCtrl* _parent = nullptr;
};
