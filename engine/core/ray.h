#pragma once
// A half line from origin along direction (unit length when built by a camera).

#include "engine/core/math.h"

namespace brakmoor {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace brakmoor
