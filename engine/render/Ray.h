#pragma once
#include "engine/core/Math.h"

namespace engine {

// A ray in world space; a camera's rays run along +z (into the scene).
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
