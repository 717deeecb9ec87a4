/*
 * Turns a safe area in pixels into anchors, once on waking and again on enabling, then on each
 * change notification until disabled.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void SafeAreaFitter::Apply(Rect safe) {
    auto* rt = GetComponent<RectTransform>();
    const Vector2 screen = Canvas::screenSize();
    if (!rt || screen.x <= 0 || screen.y <= 0) return;
    // On a 1000x2000 screen, a safe area at y 100 with height 1800 gives vertical anchors 0.05 and
    // 0.95.
    rt->anchorMin = {safe.x / screen.x, safe.y / screen.y};
    rt->anchorMax = {(safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y};
}

void SafeAreaFitter::Awake() {
    if (UiSystem* ui = UiSystem::Current()) Apply(ui->safeArea());
}

void SafeAreaFitter::OnEnable() {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return;
    Apply(ui->safeArea());
    Ref<SafeAreaFitter> self(this);
    token_ = ui->safeAreaChanged.Add([self](Rect r) {
        if (SafeAreaFitter* f = self.Get()) f->Apply(r);
    });
}

void SafeAreaFitter::OnDisable() {
    // Token 0 means no subscription is held.
    if (UiSystem* ui = UiSystem::Current(); ui && token_) ui->safeAreaChanged.Remove(token_);
    token_ = 0;
}

}  // namespace engine
