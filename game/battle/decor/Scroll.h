#pragma once
// Scrolls the texture of its object's mesh renderer sideways (clouds drifting,
// a sea's swell): the offset grows by speed per second of game time.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

class Scroll : public engine::Component {
public:
    float speed = 1.f;
    float currentscroll = 0.f;
    engine::MaterialPtr _material;  // taken when first enabled

    void OnEnable() override;
    void Update() override;
};
