/*
 * Moves background layers against the camera to give depth. Init stores each layer's starting x by
 * index and UpdateParallaxEffect works from those values, so until Init has run nothing moves.
 */
#include "game/battle/decor/StageItemBgPrefabCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/battle/decor/ParallaxLayerCtrl.h"

void StageItemBgPrefabCtrl::Init() {
    // A null layer keeps a 0 here, so both lists share the same indexes.
    _parallaxLayersInitialPositions.assign(ParallaxLayers.size(), 0.f);
    for (size_t i = 0; i < ParallaxLayers.size(); ++i)
        if (ParallaxLayerCtrl* layer = ParallaxLayers[i].Get())
            _parallaxLayersInitialPositions[i] = layer->transform().position().x;
}

void StageItemBgPrefabCtrl::UpdateParallaxEffect() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float cameraX = camera->transform().position().x;
    for (size_t i = 0; i < ParallaxLayers.size() && i < _parallaxLayersInitialPositions.size(); ++i) {
        ParallaxLayerCtrl* layer = ParallaxLayers[i].Get();
        if (!layer || !layer->gameObject()->activeSelf()) continue;
        engine::Vector3 p = layer->transform().position();
        // Start 2, camera x 4 and relativeVelocity 0.25 give 2 + 4 * 0.75 = 5.
        p.x = _parallaxLayersInitialPositions[i] + cameraX * (1 - layer->relativeVelocity);
        layer->transform().SetPosition(p);
    }
}
