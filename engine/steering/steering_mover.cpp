/*
 * Turns and moves the object each update by its context's decision; a zero decision leaves its
 * position and rotation alone.
 */
#include "engine/steering/steering_mover.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace brakmoor {

void SteeringMover::OnEnable() {
    if (!context) context = gameObject()->GetComponentInChildren<SteeringContext>(true);
    if (!context) SetEnabled(false);
}

void SteeringMover::Update() {
    SteeringContext* steering = context.Get();
    if (!isActive || !steering) return;
    const Vector3 decided = steering->direction();
    if (glm::dot(decided, decided) <= 1e-6f) return;
    Transform& self = *transform();
    const Quaternion wanted = Math::LookRotation(decided, up);
    self.SetRotation(Math::RotateTowards(self.rotation(), wanted, turnSpeed * Time::deltaTime()));
    // This reads the same decision as direction() above. At speed 4, a value of 0.5 gives 2 and
    // one of 1.5 is held to 4.
    velocity_ = objectiveAsSpeed < 0 ? speed : std::min(steering->value(objectiveAsSpeed) * speed, speed);
    self.SetPosition(self.position() + decided * Time::deltaTime() * velocity_);
}

}  // namespace brakmoor
