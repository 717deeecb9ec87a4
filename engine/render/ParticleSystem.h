#pragma once
// A simple particle system: while playing it emits at a rate for its own
// duration (looping or not); each particle leaves the emitter at startSpeed in
// a direction inside the spread cone, lives startLifetime seconds under
// gravity, and is drawn as a coloured square (or a textured quad) that may
// shrink and fade over its life. Particles stay where they were emitted in
// world space. Spreads use a stream seeded from Random::Fx().
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    // Main settings.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 0.1f;
    Color startColor = Color::White();
    float emissionRate = 10;  // particles per second
    int maxParticles = 1000;
    // Emission direction (degrees, 90 = up) and the cone's full angle.
    float direction = 90;
    float spread = 30;
    Vector2 gravity{0, 0};
    float endSizeFactor = 1;  // size at the end of a life, times startSize
    float endAlpha = 1;       // alpha at the end of a life, times startColor's
    TexturePtr texture;       // null: plain coloured squares

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void StopAndClear();
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return int(particles_.size()); }
    void Emit(int count);
    // Advances by dt as a frame would.
    void Simulate(float dt);
    void SetSeed(std::uint64_t seed) { random_.Seed(seed); }

    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0, lifetime = 1, size = 0.1f;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;
    void Collect(DrawList& list) override;
    Rect WorldBounds() const override;

private:
    std::vector<Particle> particles_;
    Random random_;
    float time_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
};

}  // namespace engine
