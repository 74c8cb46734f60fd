#pragma once
// Marks a blocking object on a track segment. A bullet that meets its collider finds no
// hit area and is spent, so a standing blocker shields what lies behind it; the segment
// opens the nearest one when the soldier's fight there ends.

#include "engine/core/reflect.h"

namespace brakmoor {

class BulletBlocker : public Component {
    BRAKMOOR_REFLECT(BulletBlocker)
};

}  // namespace brakmoor
