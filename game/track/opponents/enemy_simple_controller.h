#pragma once
// An enemy's mover: follows its steering context's decided direction, turning by at most
// 50 degrees a second, at `speed` or at speed times one objective's value. The enemy
// switches it on to walk and off to stand. Without a steering context it disables
// itself; the enemy then still turns and strikes where it stands.

#include "engine/core/reflect.h"
#include "engine/steering/steering_mover.h"

namespace brakmoor {

class EnemySimpleController : public SteeringMover {
    BRAKMOOR_REFLECT(EnemySimpleController)
};

BRAKMOOR_COMPONENT(EnemySimpleController, BRAKMOOR_BASE(SteeringMover));

}  // namespace brakmoor
