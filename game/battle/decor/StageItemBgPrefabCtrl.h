#pragma once
// The root of a stage background: its parallax layers (moved on camera pans,
// not every frame) and its dynamics helper. Backgrounds are built once,
// inactive, when the director starts; Init records where each layer stands.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ParallaxLayerCtrl;
class DynamicsHelperCtrl;

class StageItemBgPrefabCtrl : public engine::Component {
public:
    std::vector<engine::Ref<ParallaxLayerCtrl>> ParallaxLayers;  // entries may be null
    engine::Ref<DynamicsHelperCtrl> dynamicsHelper;
    std::vector<float> _parallaxLayersInitialPositions;  // world x of each layer at Init

    void Init();
    // Each live, active layer: x = its initial x + camera x * (1 - relativeVelocity).
    void UpdateParallaxEffect();
};
