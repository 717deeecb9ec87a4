#pragma once
// A pooled visual effect that hands itself back to its pool when its time is up.
#include "engine/core/Component.h"

class ParticleItemCtrl : public engine::Component {
public:
    void KillAfter(float time);
    void Kill();
    void Update() override;
    float killTime() const { return _killTime; }

private:
    float _startTime = 0.f;
    float _killTime = 0.f;
};
