#pragma once
// Clips everything in its subtree (itself included) to its rectangle, for
// drawing and for pointer raycasts. Scroll view viewports carry one.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
