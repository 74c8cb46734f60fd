#pragma once
// One step of a smooth health gain, eased from the current value towards the target
// through the game's 32-bit float Lerp. The float rounding is tamed at any size: a step
// never lowers the value nor passes the target, and t = 1 always lands on the target
// (past 2^24 the float Lerp alone can stop a few points short forever).

#include <cstdint>

namespace brakmoor {

struct HealthGain {
    // The value after a step at time fraction t; current is below target.
    static int64_t Step(int64_t current, int64_t target, float t);
};

}  // namespace brakmoor
