#pragma once
// Value tweens: world position, local x, and any float or colour through a
// setter (a camera's orthographic size, a sprite's colour or alpha). A tween
// is owned by a game object and dies with it (no completion call); it runs in
// game time unless told to use unscaled time, after the one-shot timers
// (FrameStage::Tweens). Start values of Move, MoveLocalX and the *To forms are
// read when the tween starts, after its delay.
//
//   Tween::Move(obj, {2, 1.5f, z}, 0.8f).SetEase(Ease::InOutQuart).OnComplete([] { ... });
//   Tween::FloatTo(camObj, [cam] { return cam->orthographicSize; },
//                  [cam](float v) { cam->orthographicSize = v; }, 1.f, 0.5f);
//
// Tweens made while the tween pass runs (from a completion) start on the next pass.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress for t in [0, 1] (0 -> 0, 1 -> 1).
float EaseValue(Ease ease, float t);

// A handle to a tween; it reads inactive once the tween finished or was killed.
class Tween {
public:
    Tween() = default;

    static Tween Move(GameObject* target, Vector3 to, float seconds);
    static Tween MoveLocalX(GameObject* target, float to, float seconds);
    static Tween Float(GameObject* owner, float from, float to, float seconds, std::function<void(float)> setter);
    static Tween FloatTo(GameObject* owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                         float seconds);
    static Tween Tint(GameObject* owner, Color from, Color to, float seconds, std::function<void(Color)> setter);
    static Tween TintTo(GameObject* owner, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                        float seconds);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetUnscaledTime(bool unscaled = true);
    Tween& OnComplete(std::function<void()> fn);

    // Stops it; with complete, it first jumps to its end values and calls its completion.
    void Kill(bool complete = false);
    bool IsActive() const;
    std::uint64_t id() const { return id_; }

    // Every tween owned by the object.
    static void KillAll(GameObject* owner, bool complete = false);
    static int ActiveCount();
    // Runs one pass (the engine's tween stage does this each frame).
    static void Step(float deltaTime, float unscaledDeltaTime);

private:
    explicit Tween(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
    friend struct TweenFactory;
};

}  // namespace engine
