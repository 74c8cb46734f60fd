#pragma once
// What the character locomotion reports to its animation: the values an animator's
// parameters follow.

#include "engine/core/math.h"

namespace brakmoor {

struct LocomotionState {
    bool grounded = false;
    bool jumping = false;
    bool sliding = false;
    bool moving = false;        // asked to move (a move direction is set)
    float speed = 0;            // horizontal ground speed reached, units per second
    float verticalSpeed = 0;    // up is positive
    Vector3 moveDirection{0.0f};

    friend bool operator==(const LocomotionState&, const LocomotionState&) = default;
};

}  // namespace brakmoor
