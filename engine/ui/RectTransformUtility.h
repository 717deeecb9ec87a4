#pragma once
// Conversions between world points, screen points and interface rectangles.
// Screen points are pixels with the origin at the bottom-left corner. The world
// side goes through a projection (the main camera's world-to-screen).
#include <functional>

#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
public:
    using WorldToScreenFn = std::function<Vector2(Vector3)>;

    static Vector2 WorldToScreenPoint(const WorldToScreenFn& camera, Vector3 world);
    // The screen point in the rectangle's local units (relative to its pivot).
    // False when the rectangle is missing or has a zero scale.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen);
    // World point -> screen through the camera -> the rectangle's local units.
    static bool WorldPointToLocalPointInRectangle(const RectTransform* rect, const WorldToScreenFn& camera,
                                                  Vector3 world, Vector2& local);

    // The projection used when none is passed; unset, the main camera's.
    static void SetMainWorldToScreen(WorldToScreenFn fn);
    static const WorldToScreenFn& mainWorldToScreen();
};

}  // namespace engine
