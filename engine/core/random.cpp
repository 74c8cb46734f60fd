/*
 * Draws all random values from one shared generator state. InitState expands a seed into that
 * state, NextBits advances it, and the floats, ranges and points are derived from those bits. An
 * added or dropped draw therefore shifts every later value of a seeded run.
 */
#include "engine/core/random.h"

#include <cmath>

namespace brakmoor {
namespace {

// xoshiro256** (Blackman and Vigna): small state, good statistics, fully reproducible.
struct Xoshiro {
    // The words must not all be zero: each step would then return 0 and leave the state unchanged.
    uint64_t s[4] = {1, 2, 3, 4};

    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void Seed(uint64_t seed) {
        for (uint64_t& word : s) word = SplitMix(seed);
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Xoshiro& Source() {
    static Xoshiro source;
    return source;
}

}  // namespace

void Random::InitState(uint64_t seed) { Source().Seed(seed); }

uint64_t Random::NextBits() { return Source().Next(); }

std::array<uint64_t, 4> Random::State() {
    const Xoshiro& source = Source();
    return {source.s[0], source.s[1], source.s[2], source.s[3]};
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as the span can exceed an int: -2147483648 to 2147483647 gives
    // 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextBits() % span));
}

Vector2 Random::insideUnitCircle() {
    const float angle = value() * 2.0f * Math::Pi;
    // The square root spreads points evenly by area: half the radius holds a quarter of the disc,
    // and a draw of 0.25 gives 0.5.
    const float radius = std::sqrt(value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::insideUnitSphere() {
    // Redraws points in the cube's corners, so a call uses three draws per try and their number
    // varies.
    while (true) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace brakmoor
