#pragma once
// One layer of a stage background. relativeVelocity 1 keeps the layer fixed in
// the world; 0 keeps it fixed to the camera (it travels with every pan).
#include "engine/core/Component.h"

class ParallaxLayerCtrl : public engine::Component {
public:
    float relativeVelocity = 1.f;
};
