#pragma once
#include "engine/core/Math.h"

namespace engine {

// A ray in world space; a camera's rays run along +z (into the scene). The
// direction need not be normalised: distances are measured along its unit.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const {
        float len = direction.Length();
        return len > 0 ? origin + direction * (distance / len) : origin;
    }
};

}  // namespace engine
