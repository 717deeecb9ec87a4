#pragma once
// Presentation choices of a unit's renderer (a random start frame, which way
// it falls). They move its gun point, so a drawn battle and a headless one
// must make the same ones, yet they must not take draws from the battle's
// stream: they come from the unit's own instance id, use and a counter.
#include <cstdint>
#include <string>

inline int PresentationPick(const std::string& instanceId, int useSerial, std::uint32_t& counter, int n) {
    if (n <= 1) return 0;
    std::uint32_t h = 2166136261u;
    for (unsigned char c : instanceId) h = (h ^ c) * 16777619u;
    h ^= std::uint32_t(useSerial) * 0x9E3779B9u;
    h ^= (++counter) * 0x85EBCA6Bu;
    h ^= h >> 16, h *= 0x7FEB352Du, h ^= h >> 15, h *= 0x846CA68Bu, h ^= h >> 16;
    return int(h % std::uint32_t(n));
}
