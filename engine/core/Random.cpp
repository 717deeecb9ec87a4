/*
 * Turns a 64-bit seed into a repeatable run of pseudo-random numbers and keeps two process-wide
 * streams. Seed fills four state words, NextU32 advances them, and the other draws shape its
 * output, so the order of calls decides the results as much as the seed does.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

inline std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

Random g_sim(0x51u);
Random g_fx(0xF7u);
Random* g_simOverride = nullptr;

}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = std::uint32_t(a);
    s_[1] = std::uint32_t(a >> 32);
    s_[2] = std::uint32_t(b);
    s_[3] = std::uint32_t(b >> 32);
    // The update uses only shifts, rotations and XORs, so a state of four zeros would stay zero
    // for good.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1, so 1.0 is reachable (inclusive range).
    return float(NextU32() >> 8) / float((1u << 24) - 1);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // A 64-bit span holds even the full int range. The high half of the product scales the draw
    // without a modulo: for Range(0, 10), a draw of 2^31 gives (2^31 * 10) >> 32 = 5.
    std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - min);
    return int(std::int64_t(min) + std::int64_t((std::uint64_t(NextU32()) * span) >> 32));
}

float Random::Range(float min, float maxInclusive) { return min + Value() * (maxInclusive - min); }

Vector3 Random::InsideUnitSphere() {
    // Points in the cube are redrawn until one lies in the sphere, which keeps the density even.
    // Each try takes three draws, so the stream advances by a varying amount.
    for (;;) {
        Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

Random& Random::Sim() { return g_simOverride ? *g_simOverride : g_sim; }
Random& Random::Fx() { return g_fx; }

void Random::SeedAll(std::uint64_t seed) {
    g_sim.Seed(seed);
    g_fx.Seed(seed ^ 0xA5A5A5A5F00DULL);
}

void Random::OverrideSim(Random* stream) { g_simOverride = stream; }

}  // namespace engine
