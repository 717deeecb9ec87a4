#pragma once
// A grid animation on an interface raw image (its texture rectangle moves
// over a tilesX x tilesY sheet at fps, looping over framesCount frames).
#include "engine/core/Component.h"

namespace engine {
class RawImage;
}

class UISpriteAnimationCtrl : public engine::Component {
public:
    int tilesX = 1, tilesY = 1, framesCount = 1;
    float fps = 12;
    engine::RawImage* image = nullptr;
    int currentFrame = -1;
    double playStartTime = 0;

    void Awake() override;
    void Update() override;
    void SetFrame(int frame);
};
