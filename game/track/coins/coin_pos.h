#pragma once
// A coin-group spot on a segment: its position and rotation are the group's.

#include "engine/core/reflect.h"

namespace brakmoor {

class CoinPos : public Component {
    BRAKMOOR_REFLECT(CoinPos)
public:
    int maxCoins = 2;  // the most coins the spot should get
};

BRAKMOOR_COMPONENT(CoinPos, BRAKMOOR_COUNT(maxCoins, 0, 32));

}  // namespace brakmoor
