#pragma once
// An explosive barrel: when killed it plays the game's one explosion effect and hurts
// every hit area within explosiveRadius, less with distance; barrels caught in the
// blast go off in turn. Blasts never hurt the player.

#include "engine/core/reflect.h"
#include "engine/physics/raycast_hit.h"
#include "game/track/opponents/obstacle.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class TNTObstacle : public Obstacle {
    BRAKMOOR_REFLECT(TNTObstacle)
public:
    int64_t damage = 0;  // recomputed at each explosion
    float explosiveRadius = 4.0f;
    float proximity = 0;  // distance to the last area hurt
    float effect = 0;     // share of damage given to the last area hurt

    void Awake() override;
    void OnObstacleKilled() override;

    // Share of the damage at distance d: 1 at the centre, 0 at the radius and beyond
    // (a hit area's origin may lie outside the sphere that found its collider).
    static float EffectAt(float d, float radius);

private:
    std::vector<RaycastHit> hits_;
};

BRAKMOOR_COMPONENT(TNTObstacle, BRAKMOOR_BASE(Obstacle), BRAKMOOR_FIELD(explosiveRadius));

}  // namespace brakmoor
