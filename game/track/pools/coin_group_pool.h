#pragma once
// A typed pool of coin groups of one size (2 to 7 coins).

#include "game/track/pools/typed_pool.h"

namespace brakmoor {

class CoinGroup;

class CoinGroupPool : public ItemPool<CoinGroup> {
    BRAKMOOR_REFLECT(CoinGroupPool)
};

BRAKMOOR_COMPONENT(CoinGroupPool, BRAKMOOR_BASE(TypedPool));

}  // namespace brakmoor
