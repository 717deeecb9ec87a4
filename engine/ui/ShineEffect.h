#pragma once
// A highlight band that sweeps across the element's rectangle, pauses, and
// sweeps again, in unscaled time (it runs while the game is paused). Switch it
// on and off with SetEnabled; Play() restarts the sweep.
#include "engine/ui/Graphic.h"

namespace engine {

class ShineEffect : public Graphic {
public:
    ShineEffect() {
        raycastTarget = false;
        color = Color{1, 1, 0.9f, 0.45f};
    }
    float duration = 0.9f;  // seconds of one sweep
    float interval = 1.6f;  // seconds between sweeps
    float width = 0.3f;     // band width, fraction of the rectangle's width

    void Play() { time_ = 0; }
    // 0..1 while a sweep runs, negative between sweeps.
    float progress() const;

    void OnEnable() override { Play(); }
    void Update() override;
    void Populate(UiDrawList& list, const UiDrawState& state) const override;

private:
    double time_ = 0;
};

}  // namespace engine
