#pragma once
// Everything that can be shot on an ordinary segment: props, barrels and enemies. Takes
// its hit points from the level's values when a segment places it, loses them through
// its hit area, and when killed drops coins, tells its segment and goes its own way (a
// prop simply vanishes back into its pool).

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "game/track/pools/obstacle_pool.h"
#include "game/track/opponents/obstacle_type.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"

#include <cstdint>

namespace brakmoor {

class ObstacleHitArea;

class Obstacle : public Component {
    BRAKMOOR_REFLECT(Obstacle)
public:
    bool isActive = false;
    bool isKilled = false;
    bool shouldRandomRotation = false;
    ObstacleType thisType = ObstacleType::StaticObstacle;
    int64_t hitPoints = 0;  // may go below zero on the killing hit
    int64_t maxHP = 0;
    Ref<Transform> thisTrans;
    Ref<ObstaclePool> thisPool;
    Ref<Platform> thisPlatform;
    Ref<ObstacleHitArea> mainHitArea;

    Vector3 GetPos() const;
    ObstacleHitArea* GetManHitArea();

    // The pool gives its kind (thisType).
    virtual void OnPoolCreate(ObstaclePool* _pool);
    virtual void OnSpawn(Platform* _thisPlatform);
    virtual void OnHit(int64_t damage, bool _isPlayer);
    virtual void OnObstacleKilled();
    virtual void ReleaseObstacle();

    // Hit points at placement for a type, from the level's values.
    static int64_t HitPointsFor(ObstacleType type);
};

BRAKMOOR_COMPONENT(Obstacle, BRAKMOOR_FIELD(shouldRandomRotation), BRAKMOOR_FIELD(thisType), BRAKMOOR_METHOD(OnPoolCreate),
                   BRAKMOOR_METHOD(OnSpawn), BRAKMOOR_METHOD(ReleaseObstacle));

}  // namespace brakmoor
