/*
 * Eases a whole number up to its target; current must not exceed target, as std::clamp requires.
 */
#include "game/player/health_gain.h"

#include "game/core/flow_calls.h"

#include <algorithm>

namespace brakmoor {

int64_t HealthGain::Step(int64_t current, int64_t target, float t) {
    if (t >= 1.0f) return target;
    return std::clamp(flow::Lerp(current, target, t), current, target);
}

}  // namespace brakmoor
