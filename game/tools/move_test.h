#pragma once
// Development aids: MoveTest walks its object towards target at one unit per second and
// logs the way it goes; PoolTest takes the "Explosion1" pool before its first frame and
// watches the primary pointer.

#include "engine/core/reflect.h"
#include "game/track/pools/game_object_pool.h"

namespace brakmoor {

class MoveTest : public Component {
    BRAKMOOR_REFLECT(MoveTest)
public:
    Ref<Transform> target;

    void Update() override;
};

BRAKMOOR_COMPONENT(MoveTest, BRAKMOOR_FIELD(target));

class PoolTest : public Component {
    BRAKMOOR_REFLECT(PoolTest)
public:
    static constexpr const char* kPoolName = "Explosion1";

    void Start() override;
    void Update() override;

    GameObjectPool* pool() const { return thisPool.Get(); }
    bool pointerHeld() const { return held; }

private:
    Ref<GameObjectPool> thisPool;
    bool held = false;
};

BRAKMOOR_COMPONENT(PoolTest);

}  // namespace brakmoor
