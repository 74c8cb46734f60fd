#pragma once
// The one seeded random source (--seed N), so a headless run is reproducible.

#include "engine/core/math.h"

#include <array>
#include <cstdint>

namespace brakmoor {

class Random {
public:
    static void InitState(uint64_t seed);
    // Inclusive of both ends.
    static float Range(float minInclusive, float maxInclusive);
    // The top is exclusive; an empty range gives min.
    static int Range(int minInclusive, int maxExclusive);
    // In [0, 1], both inclusive.
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static uint64_t NextBits();
    // Where the source stands, for a state checksum; reading it draws nothing.
    static std::array<uint64_t, 4> State();
};

}  // namespace brakmoor
