/*
 * Checks for a killed obstacle before passing the hit on, not after, so the killing hit itself
 * still counts and flashes.
 */
#include "game/track/opponents/obstacle_hit_area.h"

#include "game/track/opponents/obstacle.h"

namespace brakmoor {

void ObstacleHitArea::Awake() {
    FlashingHitArea::Awake();
    if (!thisObstacle) thisObstacle = GetComponentInParent<Obstacle>();
}

bool ObstacleHitArea::OnHit(int64_t damage, bool isPlayer) {
    Obstacle* obstacle = thisObstacle.Get();
    if (!obstacle || obstacle->isKilled) return false;
    obstacle->OnHit(damage, isPlayer);
    Flash();
    return true;
}

}  // namespace brakmoor
