#pragma once
// A typed pool of one boss kind, picked by `poolId` (the saved level modulo 3).

#include "game/track/pools/typed_pool.h"

namespace brakmoor {

class EnemyBoss;

class BossPool : public ItemPool<EnemyBoss> {
    BRAKMOOR_REFLECT(BossPool)
public:
    int poolId = 0;
};

BRAKMOOR_COMPONENT(BossPool, BRAKMOOR_BASE(TypedPool), BRAKMOOR_FIELD(poolId));

}  // namespace brakmoor
