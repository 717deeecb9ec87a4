/*
 * Spawns, moves and draws short-lived textured quads. Update feeds scaled or unscaled frame time
 * to Simulate, which first advances the living particles and then emits new ones while playing.
 * Particles are stored in world space, so those already emitted do not follow the object. Stop
 * ends only emission; what is alive goes on moving and fading until its lifetime runs out.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

ParticleSystem::ParticleSystem() : random_(Random::Fx().NextU32()) {}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling this while already playing does not restart the cycle.
    if (!playing_) {
        time_ = 0;
        emitDebt_ = 0;
    }
    playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::StopAndClear() {
    playing_ = false;
    particles_.clear();
}

// Works whether or not the system is playing. Requests beyond maxParticles are dropped, not
// queued. The angle is in degrees, centred on direction: a spread of 30 varies it by up to 15
// either way.
void ParticleSystem::Emit(int count) {
    Vector3 origin = transform().position();
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        float angle = (direction + random_.Range(-spread * 0.5f, spread * 0.5f)) * math::kDeg2Rad;
        Particle p;
        p.position = origin.xy();
        p.velocity = {std::cos(angle) * startSpeed, std::sin(angle) * startSpeed};
        p.lifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what is alive; a lifetime of 0 or less lives no frame.
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already affects this step's movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    // Sums of frame steps drift: a cycle ends within a small tolerance.
    constexpr float kEps = 1e-5f;
    float emitTime = dt;
    // The last step of a one-shot emits only for the time left: at 0.9 of a duration of 1, a step
    // of 0.25 counts as 0.1.
    if (!loop && time_ + dt >= duration - kEps) emitTime = std::max(0.f, duration - time_);
    time_ += dt;
    emitDebt_ += emissionRate * emitTime;
    // Fractions carry over between frames: rate 10 and steps of 0.25 give 2.5, so 2 are emitted
    // and 0.5 is kept, then 3. The small bias stops rounding from delaying a particle that is just
    // due.
    int n = int(std::floor(emitDebt_ + 1e-4f));
    if (n > 0) {
        emitDebt_ -= float(n);
        // Emission follows the ageing pass, so new particles are first drawn at age 0. With no
        // lifetime the debt is still paid, so it does not pile up.
        if (startLifetime > 0) Emit(n);
    }
    if (time_ >= duration - kEps) {
        // The overshoot is carried into the next cycle; the clamp covers a cycle ended slightly
        // early by the tolerance.
        if (loop) time_ = duration > 0 ? std::max(0.f, time_ - duration) : 0.f;
        else playing_ = false;
    }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Collect(DrawList& list) {
    if (particles_.empty()) return;
    SortKey key = sortKey();
    list.BeginItem(key, texture);
    for (const auto& p : particles_) {
        float t = p.lifetime > 0 ? math::Clamp01(p.age / p.lifetime) : 1.f;
        float h = p.size * math::Lerp(1.f, endSizeFactor, t) * 0.5f;
        Color c = p.color;
        c.a *= math::Lerp(1.f, endAlpha, t);
        // Faded or shrunken particles add no vertices but stay alive until their age runs out.
        if (c.a <= 0 || h <= 0) continue;
        int a = list.AddVertex({p.position.x - h, p.position.y - h}, c, {0, 0});
        int b = list.AddVertex({p.position.x + h, p.position.y - h}, c, {1, 0});
        int d = list.AddVertex({p.position.x + h, p.position.y + h}, c, {1, 1});
        int e = list.AddVertex({p.position.x - h, p.position.y + h}, c, {0, 1});
        list.AddQuadIndices(a, b, d, e);
    }
}

Rect ParticleSystem::WorldBounds() const {
    Vector3 o = transform().position();
    if (particles_.empty()) return {o.x, o.y, 0, 0};
    // Starting from the emitter keeps its position inside the bounds even when all particles have
    // moved away.
    float x0 = o.x, x1 = o.x, y0 = o.y, y1 = o.y, m = 0;
    for (const auto& p : particles_) {
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
        // The margin is the largest full start size, twice the half-width of a quad at that size,
        // which leaves room for some growth.
        m = std::max(m, p.size);
    }
    return {x0 - m, y0 - m, x1 - x0 + 2 * m, y1 - y0 + 2 * m};
}

}  // namespace engine
