#pragma once
// Seedable random streams. Sim() drives everything that changes a battle's
// outcome; Fx() is for presentation only, so a drawn battle and a headless one
// with the same seed play the same.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);
    virtual ~Random() = default;

    void Seed(std::uint64_t seed);

    // Next raw 32 bits (xoshiro128**).
    virtual std::uint32_t NextU32();
    // Uniform in [0, 1].
    virtual float Value();
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, maxInclusive].
    float Range(float min, float maxInclusive);
    // A point inside the unit sphere.
    Vector3 InsideUnitSphere();

    static Random& Sim();
    static Random& Fx();
    // Seeds both streams (Fx from a derived seed).
    static void SeedAll(std::uint64_t seed);
    // Replaces the simulation stream (a test's stub); nullptr restores the default.
    static void OverrideSim(Random* stream);

private:
    std::uint32_t s_[4];
};

}  // namespace engine
