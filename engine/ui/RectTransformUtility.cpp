/*
 * Turns world points into screen pixels and screen pixels into a rectangle's local units, and
 * tests points against that rectangle. The conversions are chained, so a false result from the
 * screen-to-local step passes straight up to its callers.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// A function-local static is built on first use, so the setter also works during another file's
// static initialisation.
RectTransformUtility::WorldToScreenFn& Main() {
    static RectTransformUtility::WorldToScreenFn fn;
    return fn;
}
}  // namespace

void RectTransformUtility::SetMainWorldToScreen(WorldToScreenFn fn) { Main() = std::move(fn); }
const RectTransformUtility::WorldToScreenFn& RectTransformUtility::mainWorldToScreen() { return Main(); }

// The first projection available wins: the caller's, then the registered one, then the main
// camera.
Vector2 RectTransformUtility::WorldToScreenPoint(const WorldToScreenFn& camera, Vector3 world) {
    if (camera) return camera(world);
    if (Main()) return Main()(world);
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(world).xy();
    return world.xy();  // no camera: world units are pixels
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              Vector2& local) {
    if (!rect) return false;
    const Vector2 s = rect->lossyScale();
    // A zero scale on either axis cannot be inverted; local is left untouched here.
    if (s.x == 0 || s.y == 0) return false;
    local = rect->WorldToLocal(screen);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
    Rect r = rect->rect();
    // All four edges count as inside, so a point on a shared border belongs to both neighbours.
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

bool RectTransformUtility::WorldPointToLocalPointInRectangle(const RectTransform* rect, const WorldToScreenFn& camera,
                                                             Vector3 world, Vector2& local) {
    return ScreenPointToLocalPointInRectangle(rect, WorldToScreenPoint(camera, world), local);
}

}  // namespace engine
