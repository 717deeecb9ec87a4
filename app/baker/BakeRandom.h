#pragma once
// The bakers' fixed-seed random numbers (xorshift): the same seed paints the
// same picture on every machine.
#include <cstdint>

namespace baker {

struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed * 2654435761u + 1) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return float(s >> 11) / float(1ull << 53);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

}  // namespace baker
