#pragma once
// A typed pool of segments: a Platform (or BossPlatform) on each template's root.

#include "game/track/pools/typed_pool.h"

namespace brakmoor {

class Platform;

class PlatformPool : public ItemPool<Platform> {
    BRAKMOOR_REFLECT(PlatformPool)
public:
    int poolId = 0;
};

BRAKMOOR_COMPONENT(PlatformPool, BRAKMOOR_BASE(TypedPool), BRAKMOOR_FIELD(poolId));

}  // namespace brakmoor
