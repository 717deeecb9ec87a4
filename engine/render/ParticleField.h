#pragma once
// Many short effects of one kind in one renderer: each Play starts an emitter
// at a point that emits as a ParticleSystem with the same settings would, for
// as long as it is given; its particles live in one array for the whole field,
// expire by age, and go with their emitter. No object or component per effect:
// a frame walks two arrays and draws the field as one batch. Spreads use a
// stream seeded from Random::Fx().
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleField : public Renderer {
public:
    ParticleField();

    // Settings of every emitter (as ParticleSystem's).
    float duration = 5;
    bool loop = false;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 0.1f;
    Color startColor = Color::White();
    float emissionRate = 10;
    int maxParticles = 100000;  // for the whole field
    float direction = 90;
    float spread = 30;
    Vector2 gravity{0, 0};
    float endSizeFactor = 1;
    float endAlpha = 1;
    TexturePtr texture;

    // An emitter: its slot and the generation that slot had when it started.
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;  // 0: none
        explicit operator bool() const { return generation != 0; }
    };
    // Starts an emitter at a world point that lives `seconds` of game time.
    Handle Play(Vector2 position, float seconds);
    // Ends it now; its particles go with it.
    void Kill(Handle h);
    bool IsAlive(Handle h) const;
    void Clear();
    int emitterCount() const { return liveEmitters_; }
    int particleCount() const { return int(particles_.size()); }
    // Advances every emitter and particle by dt of game time.
    void Simulate(float dt);

    void Update() override;
    void Collect(DrawList& list) override;
    Rect WorldBounds() const override { return bounds_; }

private:
    struct Emitter {
        Vector2 position;
        double start = 0, seconds = 0;  // on the field's clock
        float time = 0;                 // seconds into its cycle
        float emitDebt = 0;
        std::uint32_t generation = 0;
        bool playing = false;
        bool live = false;
    };
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        std::uint32_t emitter = 0;
    };
    std::vector<Emitter> emitters_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Particle> particles_;
    Random random_;
    Rect bounds_{};
    double clock_ = 0;  // game time the field has lived
    int liveEmitters_ = 0;
    std::uint32_t nextGeneration_ = 1;
};

}  // namespace engine
