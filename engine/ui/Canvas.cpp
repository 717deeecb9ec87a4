/*
 * Computes how canvases scale to the screen and keeps a registry of them, from which the roots are
 * picked for layout. Awake adds a canvas to the registry, OnEnable stamps it with a rising serial,
 * and ActiveRootCanvases prunes, filters and sorts the entries.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> all;
    return all;
}
long long g_serial = 0;
}  // namespace

Vector2 Canvas::screenSize() {
    if (UiSystem* ui = UiSystem::Current()) return ui->screenSize();
    return {1280, 720};
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    const Vector2 screen = screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // Averaging logs treats doubling and halving alike. On a 1600x600 screen with an 800x600
    // reference the logs are 1 and 0, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(math::Lerp(logW, logH, math::Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::canvasSize() const {
    const float s = scaleFactor();
    return screenSize() / s;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    Registry().emplace_back(this);
}

// Enabling again takes a new serial, which moves the canvas behind its equals in the sorted list.
void Canvas::OnEnable() { enableSerial_ = ++g_serial; }

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    auto& reg = Registry();
    // Drops references that have gone null, so the loop below can dereference the rest.
    std::erase_if(reg, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    for (auto& r : reg)
        if (r->isActiveAndEnabled() && r->isRootCanvas()) out.push_back(r.Get());
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : ActiveRootCanvases())
        if (auto* rt = c->GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

}  // namespace engine
