/*
 * Maps between world, screen and viewport space for orthographic cameras, and picks the main one.
 * Cameras add themselves to a shared list on construction and leave it on destruction, so the list
 * holds raw pointers without owning them. Each conversion builds a fresh OrthoView from the
 * transform, size and pixel dimensions, so a moved object or resized screen takes effect on the
 * next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
// A function-local static is built on first use, so a camera constructed during static
// initialisation still finds a live list.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> all;
    return all;
}
int g_fallbackW = 1280, g_fallbackH = 720;
}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

void Camera::SetFallbackScreenSize(int width, int height) {
    // At least 1, which keeps the viewport divisions defined when the fallback is in use.
    g_fallbackW = std::max(1, width);
    g_fallbackH = std::max(1, height);
}

// The list is in construction order, so the oldest usable camera wins among equals. An untagged
// candidate is only remembered, since a tagged one may come later.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->gameObject() || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    if (targetTexture) return targetTexture->width();
    if (auto* rs = RenderSystem::Current()) return rs->screenWidth();
    return g_fallbackW;
}

int Camera::pixelHeight() const {
    if (targetTexture) return targetTexture->height();
    if (auto* rs = RenderSystem::Current()) return rs->screenHeight();
    return g_fallbackH;
}

float Camera::aspect() const { return view().aspect(); }

// With size 5 and 720 pixels of height, 10 world units span the screen at 72 pixels each, so a
// point one unit right of the camera lands 72 pixels right of the middle.
OrthoView Camera::view() const {
    Vector3 p = transform().position();
    return OrthoView{{p.x, p.y}, orthographicSize, pixelWidth(), pixelHeight()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 s = view().WorldToScreen(world.xy());
    return {s.x, s.y, world.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 w = view().ScreenToWorld(screen.xy());
    return {w.x, w.y, transform().position().z + screen.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    return ScreenToWorldPoint({vp.x * float(pixelWidth()), vp.y * float(pixelHeight()), vp.z});
}

// The incoming z is ignored: depth 0 puts the origin on the camera's own plane. The direction is
// constant because orthographic rays are parallel.
Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 o = ScreenToWorldPoint({screen.x, screen.y, 0});
    return Ray{o, {0, 0, 1}};
}

bool Camera::Render() {
    if (!targetTexture) return false;
    if (auto* rs = RenderSystem::Current()) return rs->RenderCamera(*this);
    return RenderSystem::RenderCameraSoftware(*this);
}

}  // namespace engine
