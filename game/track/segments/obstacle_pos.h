#pragma once
// An obstacle spot on a segment: its position and rotation are the obstacle's.

#include "engine/core/reflect.h"
#include "game/track/opponents/obstacle_type.h"

namespace brakmoor {

class ObstaclePos : public Component {
    BRAKMOOR_REFLECT(ObstaclePos)
public:
    ObstacleType thisType = ObstacleType::StaticObstacle;
    // Filled when at least the spawner's threshold (0.5): the choice is per spot, not random.
    float spawnChance = 1;
};

BRAKMOOR_COMPONENT(ObstaclePos, BRAKMOOR_FIELD(thisType), BRAKMOOR_FIELD(spawnChance));

}  // namespace brakmoor
