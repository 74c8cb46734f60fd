#pragma once
// Hit points and damage of the opponents at one level: the flow works them out at each
// level's start, obstacles and the boss read them when they spawn.

#include <cstdint>

namespace brakmoor {

struct LevelValues {
    int64_t propObsHealth = 0;
    int64_t smallEnemyHealth = 0;
    int64_t smallEnemyDamage = 0;
    int64_t mediumEnemyHealth = 0;
    int64_t mediumEnemyDamage = 0;
    int64_t bossEnemyHealth = 0;
    int64_t bossEnemyDamage = 0;
};

}  // namespace brakmoor
