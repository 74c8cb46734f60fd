#pragma once
// One steering behaviour: a list of target objects (the game fills and clears it) that
// write into one objective of the steering context, e.g. interest toward the player or
// danger near neighbours. Each target adds value to the directions pointing at it,
// `weight` scaled by its distance (see mapping) and narrowed by `sharpness`.

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/data/field_traits.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class GameObject;

// How a target's distance scales its value between innerRadius and outerRadius.
enum class SteeringMapping { Constant, NearIsStronger, FarIsStronger };
BRAKMOOR_ENUM(SteeringMapping, Constant, NearIsStronger, FarIsStronger)

class SeekBehaviour : public Component {
    BRAKMOOR_REFLECT(SeekBehaviour)
public:
    std::vector<Ref<GameObject>> targets;
    int objective = 0;
    float weight = 1.0f;
    SteeringMapping mapping = SteeringMapping::Constant;
    float innerRadius = 0.0f;
    // Constant and NearIsStronger ignore targets beyond it (0: no limit); FarIsStronger
    // reaches its full value there (0: full beyond innerRadius).
    float outerRadius = 0.0f;
    float sharpness = 1.0f;  // exponent on the cosine to the target

    void AddTarget(GameObject* target);
    void RemoveTarget(GameObject* target);
    void ClearTargets();
    // Grows with every change made through the three calls above; a context decides
    // again within the same frame when it changed. (Edits of `targets` made directly
    // show from the next frame, or after SteeringContext::Decide.)
    uint32_t version() const { return version_; }
    // The value a target at this distance gives (before the angle).
    float ValueAt(float distance) const;

private:
    uint32_t version_ = 0;
};

BRAKMOOR_COMPONENT(SeekBehaviour, BRAKMOOR_FIELD(targets), BRAKMOOR_FIELD(objective), BRAKMOOR_FIELD(weight), BRAKMOOR_FIELD(mapping), BRAKMOOR_FIELD(innerRadius),
                   BRAKMOOR_FIELD(outerRadius), BRAKMOOR_FIELD(sharpness), BRAKMOOR_METHOD(ClearTargets));

}  // namespace brakmoor
