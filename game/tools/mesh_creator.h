#pragma once
// A flat 10 x 10 square in the horizontal plane, centred on the origin, facing up:
// the ground tile level builders lay under props.

#include "engine/core/math.h"

#include <array>
#include <cstdint>
#include <memory>

namespace brakmoor {

class Mesh;

class MeshCreator {
public:
    static std::array<Vector3, 4> meshVertices;
    static std::array<uint32_t, 6> meshTriangles;
    static std::array<Vector3, 4> meshNormals;
    static std::array<Vector2, 4> meshUV;
    static bool isInitialize;

    // Fills the arrays once; later calls do nothing.
    static void Initialize();
    // A mesh of the square, for a MeshFilter.
    static std::shared_ptr<Mesh> CreateMesh();
};

}  // namespace brakmoor
