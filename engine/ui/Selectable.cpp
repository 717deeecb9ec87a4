/*
 * Turns pointer events and interactability into a visual state and plays the transition to it. The
 * pointer handlers set flags, Evaluate derives the state from them, and ApplyState stores the
 * target tint or scale, or raises the trigger. Update evaluates again each frame, because the
 * interactable flag and the canvas groups can change without a pointer event, and moves the
 * graphic or transform towards the stored target. Awake has to record the base scale first, since
 * the scale factors multiply it.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
const char* TriggerName(SelectionState s) {
    switch (s) {
        case SelectionState::Normal: return "Normal";
        case SelectionState::Highlighted: return "Highlighted";
        case SelectionState::Pressed: return "Pressed";
        case SelectionState::Disabled: return "Disabled";
    }
    return "Normal";
}
}  // namespace

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::Awake() {
    baseScale_ = transform().localScale().xy();
    haveBase_ = true;
}

void Selectable::OnEnable() {
    isPointerDown_ = isPointerInside_ = false;
    // Instant, so the element appears in its state with no fade, and an Animation transition
    // raises its trigger even if the state is unchanged.
    ApplyState(Evaluate(), true);
}

void Selectable::OnDisable() {
    isPointerDown_ = isPointerInside_ = false;
    // Without haveBase_, an element whose Awake has not run would be given the default scale of 1.
    if (transition == SelectableTransition::Scale && haveBase_)
        transform().SetLocalScale({baseScale_.x, baseScale_.y, 1});
    if (Graphic* g = Target(); g && transition == SelectableTransition::ColorTint) g->SetTint(Color::White());
}

// The order of the tests is the priority: a disabled element ignores the pointer flags, and a held
// one stays Pressed after the pointer leaves it.
SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState(SelectionState s, bool instant) {
    const bool changed = s != state_;
    state_ = s;
    switch (transition) {
        case SelectableTransition::ColorTint: {
            Color c = s == SelectionState::Normal        ? colors.normalColor
                      : s == SelectionState::Highlighted ? colors.highlightedColor
                      : s == SelectionState::Pressed     ? colors.pressedColor
                                                         : colors.disabledColor;
            const float m = colors.colorMultiplier;
            targetTint_ = {math::Clamp01(c.r * m), math::Clamp01(c.g * m), math::Clamp01(c.b * m),
                           math::Clamp01(c.a * m)};
            // With a fade only the target is stored here; without one Update leaves the tint
            // alone, so it must be set now.
            if (instant || colors.fadeDuration <= 0)
                if (Graphic* g = Target()) g->SetTint(targetTint_);
            break;
        }
        case SelectableTransition::Scale:
            targetScale_ = s == SelectionState::Pressed       ? pressedScale
                           : s == SelectionState::Highlighted ? highlightedScale
                           : s == SelectionState::Disabled    ? disabledScale
                                                              : 1.f;
            if (instant || scaleDuration <= 0)
                transform().SetLocalScale({baseScale_.x * targetScale_, baseScale_.y * targetScale_, 1});
            break;
        case SelectableTransition::Animation:
            if (changed || instant) animationTrigger.Invoke(TriggerName(s));
            break;
        case SelectableTransition::None: break;
    }
}

void Selectable::Update() {
    SelectionState s = Evaluate();
    if (s != state_) ApplyState(s, false);
    const float dt = Time::unscaledDeltaTime();
    if (transition == SelectableTransition::ColorTint && colors.fadeDuration > 0) {
        if (Graphic* g = Target()) {
            // The step is linear per channel: with a 0.1 s fade and a 0.016 s frame it is 0.16, so
            // 1 goes to 0.84 and then to 0.78.
            const float step = dt / colors.fadeDuration;
            Color t = g->tint();
            t = {math::MoveTowards(t.r, targetTint_.r, step), math::MoveTowards(t.g, targetTint_.g, step),
                 math::MoveTowards(t.b, targetTint_.b, step), math::MoveTowards(t.a, targetTint_.a, step)};
            g->SetTint(t);
        }
    } else if (transition == SelectableTransition::Scale && scaleDuration > 0) {
        const float cur = baseScale_.x != 0 ? transform().localScale().x / baseScale_.x : 1.f;
        // Covers a share of the remaining distance: 0.016 s against a duration of 0.08 s gives
        // 0.6, so a factor of 1 moves to 0.964 on its way to 0.94. A frame of a third of the
        // duration or longer lands on the target.
        const float k = cur + (targetScale_ - cur) * std::min(1.f, 3.f * dt / scaleDuration);
        transform().SetLocalScale({baseScale_.x * k, baseScale_.y * k, 1});
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    isPointerDown_ = true;
    ApplyState(Evaluate(), false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    isPointerDown_ = false;
    ApplyState(Evaluate(), false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    ApplyState(Evaluate(), false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    ApplyState(Evaluate(), false);
}

}  // namespace engine
