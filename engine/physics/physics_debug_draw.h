#pragma once
// Outlines of every collider as coloured line segments, for a debug overlay. The
// renderer draws them when the flag is on; collecting costs nothing otherwise.
// Colours: static green, kinematic blue, dynamic orange (grey while asleep); triggers
// are drawn in magenta whatever their body.

#include "engine/core/math.h"

#include <vector>

namespace brakmoor {

struct DebugLine {
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    Color color;
};

class PhysicsDebugDraw {
public:
    static bool enabled();
    static void SetEnabled(bool enabled);
    // Appends the outlines of enabled colliders to out (does not clear it).
    static void CollectLines(std::vector<DebugLine>& out);
};

}  // namespace brakmoor
