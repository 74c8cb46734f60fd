#pragma once
// World-wide physics values from data/physics.json, next to the layer names that the
// core reads from the same file:
//   {"layers": ["Default", ...],
//    "gravity": [0, -9.81, 0],
//    "worldExtent": 5000,                       // queries are clipped to this box
//    "ignoreCollisions": [["Bullet", "Bullet"], ["Player", "Debris"]]}
// Every pair of layers collides unless listed; names are the file's own "layers" entries
// (or layer numbers).

#include "engine/core/math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

class PhysicsSettings {
public:
    PhysicsSettings();

    // Replaces the values with those of the file; a missing file keeps the defaults.
    bool Load(const std::string& assetRoot, std::string& error);
    // Parses the text of physics.json; errors are "file:line: message". Values are only
    // taken when there is no error.
    bool Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors);

    bool Collides(int layerA, int layerB) const {
        if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
        return (rows_[static_cast<size_t>(layerA)] >> layerB) & 1u;
    }
    // The layers that layer collides with, as bits.
    uint32_t CollisionMask(int layer) const {
        return layer >= 0 && layer < 32 ? rows_[static_cast<size_t>(layer)] : 0u;
    }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float worldExtent = 5000.0f;

private:
    std::array<uint32_t, 32> rows_;
};

}  // namespace brakmoor
