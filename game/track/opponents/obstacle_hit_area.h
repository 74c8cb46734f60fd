#pragma once
// The collider of an obstacle that bullets, sword strikes and blasts hit (physics layer
// 10, the layer that alerts and blasts search). Passes hits on to its obstacle and
// flashes on every one it counts.

#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "game/track/opponents/flashing_hit_area.h"

#include <cstdint>

namespace brakmoor {

class Obstacle;

class ObstacleHitArea : public FlashingHitArea {
    BRAKMOOR_REFLECT(ObstacleHitArea)
public:
    static constexpr int kLayer = 10;

    Ref<Obstacle> thisObstacle;  // set in the template, else the obstacle among the parents

    void Awake() override;

    Obstacle* GetObstacle() const { return thisObstacle.Get(); }
    // Whether the hit counted: a killed obstacle refuses it (callers show a hit number
    // only for counted hits). isPlayer is true for the player's bullets and sword.
    bool OnHit(int64_t damage, bool isPlayer);
};

BRAKMOOR_COMPONENT(ObstacleHitArea, BRAKMOOR_BASE(FlashingHitArea), BRAKMOOR_FIELD(thisObstacle));

}  // namespace brakmoor
