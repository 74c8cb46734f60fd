#pragma once
// Marks a blocking object on a segment: bullets that hit it are spent without effect.
// The segment stands all of them up when laid and opens them one by one.

#include "engine/core/reflect.h"

namespace brakmoor {

class BulletBlocker : public Component {
    BRAKMOOR_REFLECT(BulletBlocker)
};

BRAKMOOR_COMPONENT(BulletBlocker);

}  // namespace brakmoor
