#pragma once
// A typed pool of dropped coins of one size.

#include "game/track/pools/typed_pool.h"

namespace brakmoor {

class Coin;

class CoinPool : public ItemPool<Coin> {
    BRAKMOOR_REFLECT(CoinPool)
};

BRAKMOOR_COMPONENT(CoinPool, BRAKMOOR_BASE(TypedPool));

}  // namespace brakmoor
