#pragma once
// A typed pool of obstacles and enemies of one kind. The obstacle's "OnPoolCreate" is
// given the pool and reads its kind from `thisType`.

#include "game/track/opponents/obstacle_type.h"
#include "game/track/pools/typed_pool.h"

namespace brakmoor {

class Obstacle;

class ObstaclePool : public ItemPool<Obstacle> {
    BRAKMOOR_REFLECT(ObstaclePool)
public:
    ObstacleType thisType = ObstacleType::StaticObstacle;
};

BRAKMOOR_COMPONENT(ObstaclePool, BRAKMOOR_BASE(TypedPool), BRAKMOOR_FIELD(thisType));

}  // namespace brakmoor
