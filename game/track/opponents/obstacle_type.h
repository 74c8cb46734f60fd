#pragma once
// What an obstacle spot asks for and what a pool serves: it picks pools, spot contents,
// hit points and coin drops.

#include "engine/data/field_traits.h"

namespace brakmoor {

enum class ObstacleType { StaticObstacle = 0, SmallEnemyObs = 1, BigEnemyObs = 2, LevelBoss = 3, TNTObstacle = 4 };
BRAKMOOR_ENUM(ObstacleType, StaticObstacle, SmallEnemyObs, BigEnemyObs, LevelBoss, TNTObstacle)

inline bool IsEnemyType(ObstacleType type) {
    return type == ObstacleType::SmallEnemyObs || type == ObstacleType::BigEnemyObs;
}

}  // namespace brakmoor
