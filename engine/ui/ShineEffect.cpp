/*
 * Accumulates unscaled time, maps it to a sweep followed by a pause, and emits one shine command
 * while the sweep runs.
 */
#include "engine/ui/ShineEffect.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void ShineEffect::Update() { time_ += Time::unscaledDeltaTime(); }

float ShineEffect::progress() const {
    const double cycle = double(duration) + std::max(0.0, double(interval));
    if (duration <= 0 || cycle <= 0) return -1;
    const double t = std::fmod(time_, cycle);
    return t < duration ? float(t / duration) : -1.f;
}

void ShineEffect::Populate(UiDrawList& list, const UiDrawState& state) const {
    const float p = progress();
    if (p < 0) return;
    UiDrawCommand c = MakeCommand(UiDrawCommand::Kind::Shine, state);
    if (c.color.a <= 0) return;
    c.shineWidth = width;
    // With width 0.3 the position runs from -0.3 to 1.3, beyond both edges.
    c.shinePosition = -width + p * (1 + 2 * width);
    list.Add(std::move(c));
}

}  // namespace engine
