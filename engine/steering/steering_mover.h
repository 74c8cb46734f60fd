#pragma once
// A simple mover for the steering context's decision: turns toward the decided
// direction by at most turnSpeed degrees a second and moves along it at `speed`, or at
// speed times one objective's value (objectiveAsSpeed >= 0), never faster than speed.
// Without a context (set, or found on the object or its children when enabled) it
// disables itself.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/steering/steering_context.h"

namespace brakmoor {

class SteeringMover : public Component {
    BRAKMOOR_REFLECT(SteeringMover)
public:
    bool isActive = true;
    Vector3 up{0, 1, 0};
    float speed = 1.0f;
    int objectiveAsSpeed = -1;
    float turnSpeed = 50.0f;
    Ref<SteeringContext> context;

    void OnEnable() override;
    void Update() override;

    float velocity() const { return velocity_; }

private:
    float velocity_ = 0;
};

BRAKMOOR_COMPONENT(SteeringMover, BRAKMOOR_FIELD(isActive), BRAKMOOR_FIELD(up), BRAKMOOR_FIELD(speed), BRAKMOOR_FIELD(objectiveAsSpeed), BRAKMOOR_FIELD(turnSpeed),
                   BRAKMOOR_FIELD(context));

}  // namespace brakmoor
