#pragma once
// The content both frame benchmarks draw: 300 mesh objects along a track (a mix of the
// primitives, 6 materials, all casting shadows), 500 particles in 5 systems and 70 UI
// quads (50 elements, 20 labels' worth of glyph quads, as screen-space lists).

#include "engine/core/math.h"

#include <string>
#include <vector>

namespace brakmoor::bench {

struct BenchObject {
    std::string mesh;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    int material;
};

inline constexpr int kObjects = 300;
inline constexpr int kMaterials = 6;
inline constexpr int kParticleSystems = 5;
inline constexpr int kParticlesEach = 100;
inline constexpr int kUiQuads = 70;
inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;

inline const Color kColors[kMaterials] = {{0.85f, 0.2f, 0.16f, 1}, {0.25f, 0.68f, 0.29f, 1}, {0.23f, 0.4f, 0.84f, 1},
                                          {0.95f, 0.76f, 0.19f, 1}, {0.6f, 0.42f, 0.23f, 1}, {0.92f, 0.92f, 0.9f, 1}};

inline std::vector<BenchObject> BenchObjects() {
    static const char* const meshes[] = {"box", "sphere", "capsule", "cylinder", "box", "sphere"};
    std::vector<BenchObject> objects;
    objects.push_back({"plane", {0, 0, 40}, {0, 0, 0}, {2, 1, 10}, 5});
    for (int i = 1; i < kObjects; ++i) {
        const int row = i / 6, column = i % 6;
        const float x = -5.0f + static_cast<float>(column) * 2.0f;
        const float z = static_cast<float>(row) * 1.8f;
        objects.push_back({meshes[(i * 7) % 6], {x, 0.6f, z}, {0, static_cast<float>(i * 37 % 360), 0},
                           {0.8f, 0.8f + static_cast<float>(i % 3) * 0.3f, 0.8f}, i % kMaterials});
    }
    return objects;
}

inline Vector3 CameraPosition() { return {0, 7, -9}; }
inline Vector3 CameraEuler() { return {24, 0, 0}; }
inline Vector3 SunEuler() { return {50, -35, 0}; }

// Where each system's particles sit (fixed, so both benchmarks draw the same quads).
inline Vector3 ParticlePosition(int system, int index) {
    const float angle = static_cast<float>(index) * 0.7f;
    return {-4.0f + static_cast<float>(system) * 2.0f + std::cos(angle) * 0.6f, 1.0f + static_cast<float>(index % 10) * 0.2f,
            6.0f + std::sin(angle) * 0.6f};
}

}  // namespace brakmoor::bench
