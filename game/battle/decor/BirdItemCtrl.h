#pragma once
// A bird crossing the sky over the stage, from one end to the other, a fixed
// step each frame; it destroys itself past the far end.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class BirdItemCtrl : public engine::Component {
public:
    static constexpr const char* kTemplate = "BirdItem";

    engine::Ref<engine::GameObject> Container;  // the drawn part (mirrored by direction)
    float speedMin = 0.02f, speedMax = 0.04f;   // world units per frame
    engine::Vector3 translationVector{};        // run time
    bool isFromRight = false;                   // run time

    // From the stage's flat end (right) or start (left), 1.9..2.5 above it.
    void SetData(bool isFromRight);
    void Update() override;
};
