#pragma once
// Places an overlay element over a point of the battlefield: the point seen by
// the main camera, in the element's parent rectangle.
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace OverlayTapPlacement {
// False (and nothing moves) without a camera or a parent rectangle.
bool Place(engine::RectTransform& element, engine::Vector3 world, engine::Vector2 offset = {0, 0});
}  // namespace OverlayTapPlacement
