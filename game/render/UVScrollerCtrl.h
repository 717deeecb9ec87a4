#pragma once
// Scrolls an interface raw image's texture (clouds, smoke bands): the offset
// grows by scroll per second and the texture repeats repeatCount times.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RawImage;
}

class UVScrollerCtrl : public engine::Component {
public:
    engine::RawImage* RawImage = nullptr;
    engine::Vector2 repeatCount{1, 1};
    engine::Vector2 scroll{0, 0};
    engine::Vector2 offset{0, 0};

    void OnEnable() override;
    void Update() override;
};
