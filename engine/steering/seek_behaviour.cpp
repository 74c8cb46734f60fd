/*
 * Keeps a list of distinct targets and converts a distance into a steering strength. Edits to the
 * list raise version_, so a reader can tell that it may have changed.
 */
#include "engine/steering/seek_behaviour.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace brakmoor {

void SeekBehaviour::AddTarget(GameObject* target) {
    if (!target) return;
    for (const Ref<GameObject>& existing : targets) {
        if (existing.Get() == target) return;
    }
    targets.emplace_back(target);
    ++version_;
}

void SeekBehaviour::RemoveTarget(GameObject* target) {
    // Passing null removes the entries whose Get() returns null. The version rises even if nothing
    // matched.
    std::erase_if(targets, [target](const Ref<GameObject>& existing) { return existing.Get() == target; });
    ++version_;
}

void SeekBehaviour::ClearTargets() {
    targets.clear();
    ++version_;
}

float SeekBehaviour::ValueAt(float distance) const {
    // Far-is-stronger skips this cutoff because its pull stays full beyond the outer radius. An
    // outer radius of 0 or less means no cutoff.
    if (mapping != SteeringMapping::FarIsStronger && outerRadius > 0.0f && distance > outerRadius) return 0.0f;
    const float span = outerRadius - innerRadius;
    float t = 1.0f;
    switch (mapping) {
        case SteeringMapping::Constant:
            t = 1.0f;
            break;
        case SteeringMapping::NearIsStronger:
            // With radii 2 and 10, distance 4 gives (10 - 4) / 8 = 0.75 here and 0.25 for
            // far-is-stronger, before weight.
            t = span > 0.0f ? std::clamp((outerRadius - distance) / span, 0.0f, 1.0f) : 1.0f;
            break;
        case SteeringMapping::FarIsStronger:
            if (span > 0.0f) {
                t = std::clamp((distance - innerRadius) / span, 0.0f, 1.0f);
            } else {
                // Without a span there is no ramp to divide by, so the pull switches on just past
                // innerRadius.
                t = distance > innerRadius ? 1.0f : 0.0f;
            }
            break;
    }
    return weight * t;
}

}  // namespace brakmoor
