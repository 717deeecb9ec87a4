/*
 * Keeps emitters in reusable slots and their particles in one shared array, where each particle
 * stores the slot it came from. Play fills a slot, Simulate moves, emits and expires, and Collect
 * turns what is left into quads. A slot is freed together with its particles, so a new emitter in
 * it never inherits old ones. Handles pair the slot with a generation, which makes a handle to an
 * earlier use of the slot stale.
 */
#include "engine/render/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

// Seeding takes one number from the shared stream; later spreads draw from the field's own.
ParticleField::ParticleField() : random_(Random::Fx().NextU32()) {}

ParticleField::Handle ParticleField::Play(Vector2 position, float seconds) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = std::uint32_t(emitters_.size());
        emitters_.emplace_back();
    }
    Emitter& e = emitters_[slot];
    e = {};
    e.position = position;
    e.start = clock_;
    e.seconds = double(seconds);
    e.generation = nextGeneration_++;
    // Generation 0 means no emitter, so the counter skips it when it wraps.
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    e.playing = e.live = true;
    ++liveEmitters_;
    return {slot, e.generation};
}

bool ParticleField::IsAlive(Handle h) const {
    return h && h.slot < emitters_.size() && emitters_[h.slot].live && emitters_[h.slot].generation == h.generation;
}

// The IsAlive test keeps a second Kill from putting the slot on the free list twice. Particles go
// at once because the next Play may take the slot.
void ParticleField::Kill(Handle h) {
    if (!IsAlive(h)) return;
    emitters_[h.slot].live = false;
    freeSlots_.push_back(h.slot);
    --liveEmitters_;
    std::erase_if(particles_, [&](const Particle& p) { return p.emitter == h.slot; });
}

// nextGeneration_ keeps counting, so handles from before the clear stay dead when their slots are
// filled again.
void ParticleField::Clear() {
    emitters_.clear();
    freeSlots_.clear();
    particles_.clear();
    liveEmitters_ = 0;
}

// Existing particles move before emission, so new ones start at age 0 exactly on their emitter.
void ParticleField::Simulate(float dt) {
    if (dt < 0) dt = 0;
    clock_ += double(dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Emission, as ParticleSystem::Simulate has it; then the emitters whose time is up.
    constexpr float kEps = 1e-5f;
    bool ended = false;
    for (std::uint32_t slot = 0; slot < emitters_.size(); ++slot) {
        Emitter& e = emitters_[slot];
        if (!e.live) continue;
        if (e.playing) {
            float emitTime = dt;
            // The last step of a cycle emits only for the time left: at 4.9 of 5 with dt 0.25,
            // that is 0.1 seconds.
            if (!loop && e.time + dt >= duration - kEps) emitTime = std::max(0.f, duration - e.time);
            e.time += dt;
            e.emitDebt += emissionRate * emitTime;
            // The fraction carries over: at rate 10 and dt 0.25 the debt of 2.5 emits 2 and leaves
            // 0.5, and the next step emits 3. The small addition lets a sum that rounding left
            // just under a whole number count.
            const int n = int(std::floor(e.emitDebt + 1e-4f));
            if (n > 0) {
                // The whole count is paid even when maxParticles stops the loop, so skipped
                // particles are not made up later.
                e.emitDebt -= float(n);
                for (int i = 0; i < n && startLifetime > 0 && int(particles_.size()) < maxParticles; ++i) {
                    // Spread is centred on direction: 90 and 30 give angles from 75 to 105
                    // degrees, around straight up.
                    const float angle = (direction + random_.Range(-spread * 0.5f, spread * 0.5f)) * math::kDeg2Rad;
                    particles_.push_back(
                        {e.position, {std::cos(angle) * startSpeed, std::sin(angle) * startSpeed}, 0.f, slot});
                }
            }
            if (e.time >= duration - kEps) {
                if (loop) e.time = duration > 0 ? std::max(0.f, e.time - duration) : 0.f;
                else e.playing = false;
            }
        }
        // Measured apart from the cycle: an emitter that has stopped emitting stays live until its
        // seconds are over.
        if (clock_ - e.start >= e.seconds) {
            e.live = false;
            freeSlots_.push_back(slot);
            --liveEmitters_;
            ended = true;
        }
    }
    // One sweep removes particles that are too old or whose emitter ended above, before any Play
    // can reuse the slot.
    std::erase_if(particles_,
                  [&](const Particle& p) { return p.age >= startLifetime || (ended && !emitters_[p.emitter].live); });
    // Bounds for the camera's visibility pass.
    if (particles_.empty()) {
        bounds_ = {0, 0, 0, 0};
        return;
    }
    float x0 = particles_[0].position.x, x1 = x0, y0 = particles_[0].position.y, y1 = y0;
    for (const Particle& p : particles_) {
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    // Covers the largest size a particle reaches between start and end; its quad extends only half
    // of that from its centre.
    const float m = startSize * std::max(1.f, endSizeFactor);
    bounds_ = {x0 - m, y0 - m, x1 - x0 + 2 * m, y1 - y0 + 2 * m};
}

void ParticleField::Update() { Simulate(float(Time::deltaTime())); }

void ParticleField::Collect(DrawList& list) {
    if (particles_.empty()) return;
    list.BeginItem(sortKey(), texture);
    // Age is compared with the current setting, so changing startLifetime also affects particles
    // already in flight.
    const float lifetime = startLifetime;
    for (const Particle& p : particles_) {
        const float t = lifetime > 0 ? math::Clamp01(p.age / lifetime) : 1.f;
        const float h = startSize * math::Lerp(1.f, endSizeFactor, t) * 0.5f;
        Color c = startColor;
        c.a *= math::Lerp(1.f, endAlpha, t);
        // Fully faded or shrunk particles add no vertices but stay in the array until they expire.
        if (c.a <= 0 || h <= 0) continue;
        const int a = list.AddVertex({p.position.x - h, p.position.y - h}, c, {0, 0});
        const int b = list.AddVertex({p.position.x + h, p.position.y - h}, c, {1, 0});
        const int d = list.AddVertex({p.position.x + h, p.position.y + h}, c, {1, 1});
        const int e = list.AddVertex({p.position.x - h, p.position.y + h}, c, {0, 1});
        list.AddQuadIndices(a, b, d, e);
    }
}

}  // namespace engine
